// The program: the demo, on the PC that the command line switches on and shows on a host.
#include "command_line/quoted.h"
#include "demo/demo.h"
#include "host/power_on.h"
#include "pc/pc.h"

#include <cstdio>
#include <exception>

// Nothing escapes as an abort: what power-on could not take is one line and status 2, what the
// run could not go on with one line and status 1.
int main(int argc, char **argv) {
    try {
        pc_power_on(argc, argv);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "vuelo: %s\n", printable(error.what()).c_str());
        return 2;
    }
    try {
        pc_run(demo);
    } catch (const std::exception &error) {
        std::fprintf(stderr, "vuelo: %s\n", printable(error.what()).c_str());
        return 1;
    }
    return 0;
}

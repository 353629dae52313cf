// The program: the demo, on the PC that the command line switches on and shows on a host.
#include "demo/demo.h"
#include "host/power_on.h"
#include "pc/pc.h"

int main(int argc, char **argv) {
    pc_power_on(argc, argv);
    pc_run(demo);
    return 0;
}

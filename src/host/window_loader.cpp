// The window of a build with one: the vuelo-window module, opened only when a run asks for a
// window, so that a headless run never maps SDL2 or the display's libraries.
#include "command_line/quoted.h"
#include "host/hosts.h"
#include "host/window_module.h"

#include <cstdio>
#include <cstdlib>
#include <string>

// The reason may name the display as the environment gives it, any bytes at all.
void no_window(const char *why) {
    std::fprintf(stderr,
                 "vuelo: cannot open a window (%s); run it with --headless, or record it with "
                 "--headless --record vuelo.gif\n",
                 printable(why).c_str());
    std::exit(2);
}

const host &window_power_on() {
    std::string why;
    const auto *module =
        static_cast<const window_module *>(open_module("vuelo-window", "vuelo_window_module", why));
    if (!module)
        no_window(why.c_str());
    return module->power_on();
}

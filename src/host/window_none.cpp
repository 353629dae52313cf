// The window host of a build made without one (VUELO_WINDOW=OFF): it says so, as a machine
// without a display does.
#include "host/hosts.h"

#include <cstdio>
#include <cstdlib>

const host &window_power_on() {
    std::fputs("vuelo: this build has no window; run it with --headless, or record it with "
               "--headless --record vuelo.gif\n",
               stderr);
    std::exit(2);
}

// The hosts a run can be shown on, each filling the PC's host table in a file of its own, and
// switched on once this run's options are parsed.
#pragma once

#include "pc/host.h"

// No window: frames go to files only, a key wait with nothing typed is answered with Enter, and
// time is virtual. A long run shows how far it has got on the terminal.
const host &headless_power_on();
// A desktop window, opened when the program first sets mode 13h. Ends the program with status 2
// when there is no display to open it on, or when the program was built without one.
const host &window_power_on();
// The host this build shows the run on: on the desktop the window, or with --headless the
// headless host; on the web page the page's canvas for every run, --headless only making its time
// virtual.
const host &chosen_host_power_on();

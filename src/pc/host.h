// The hosts that show the PC to a person. pc.cpp keeps the machine; each host, in a file of its
// own, fills one table of what it does when the PC reaches it, and the table is chosen once at
// power-on.
#pragma once

#include "command_line/options.h"

#include <cstdint>

struct host {
    // The program set mode 13h.
    void (*mode_set)();
    // Console text, after it went to standard output.
    void (*console)(const char *text);
    // A frame reached video memory: show it, keep the pace, take what was typed meanwhile.
    void (*frame_shown)(long frame);
    // The next byte typed, waiting for it; called only when the keyboard buffer is empty.
    std::uint8_t (*wait_key)();
    void (*delay)(unsigned milliseconds);
    // Frames are shown as they come; otherwise time is virtual and follows --fps.
    bool real_time;
};

// No window: frames go to files only, a key wait with nothing typed is answered with Enter, and
// time is virtual, so delays cost nothing. The table is also what a PC never powered on (the
// demo's parts under test) shows its frames on.
extern const host headless_host;
const host &headless_power_on(const pc_options &options);
// A desktop window, opened when the program first sets mode 13h. Ends the program with status 2
// when there is no display to open it on, or when the program was built without one.
const host &window_power_on(const pc_options &options);
// The web page's canvas, for every run there; with --headless its time is virtual and frames
// come as fast as they are computed.
const host &web_power_on(const pc_options &options);

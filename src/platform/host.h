// The hosts that show the PC to a person. pc.cpp keeps the machine and calls the host chosen on
// the command line; each host lives in one file of its own.
#pragma once

#include "options.h"

#include <cstdint>

// No window: frames go to files only, a key wait with nothing typed is answered with Enter, and
// time is virtual, so delays cost nothing.
void headless_power_on(const pc_options &options);
void headless_frame_shown(long frame);
std::uint8_t headless_wait_key();

// A desktop window, opened when the program first sets mode 13h. Ends the program with status 2
// when there is no display to open it on.
void sdl_power_on(const pc_options &options);
void sdl_mode_set();
void sdl_console(const char *text);
// Shows the frame, keeps the pace and takes what was typed meanwhile.
void sdl_frame_shown();
// The next byte typed, waiting for it; from the terminal while there is no window yet.
std::uint8_t sdl_wait_key();
void sdl_delay(unsigned milliseconds);

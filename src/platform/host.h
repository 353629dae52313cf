// The hosts that show the PC to a person. pc.cpp keeps the machine and calls the host chosen on
// the command line; each host lives in one file of its own.
#pragma once

#include <cstdint>

// No window: frames go to files only, a key wait with nothing typed is answered with Enter, and
// time is virtual, so delays cost nothing.
void headless_frame_shown();
std::uint8_t headless_wait_key();

#include "host.h"

void headless_frame_shown() {}

// Nobody is there to answer a console message, so it is acknowledged as Enter would be.
std::uint8_t headless_wait_key() { return 0x0D; }

#include "host.h"

#include "progress.h"

// A long run with nothing to watch shows how far it has got.
void headless_power_on(const pc_options &options) {
    if (options.frames > 0 || !options.record.empty())
        progress_start(options.frames);
}

void headless_frame_shown(long frame) {
    progress_frame(frame);
}

// Nobody is there to answer a console message, so it is acknowledged as Enter would be.
std::uint8_t headless_wait_key() {
    return 0x0D;
}

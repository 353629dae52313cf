#include "host.h"

#include "progress.h"

namespace {

void nothing() {}
void no_console(const char *) {}
void no_delay(unsigned) {}

// Nobody is there to answer a console message, so it is acknowledged as Enter would be.
std::uint8_t enter() {
    return 0x0D;
}

} // namespace

const host headless_host = {nothing, no_console, progress_frame, enter, no_delay, false};

// A long run with nothing to watch shows how far it has got.
const host &headless_power_on(const pc_options &options) {
    if (options.frames > 0 || !options.record.empty())
        progress_start(options.frames);
    return headless_host;
}

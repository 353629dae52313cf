#include "pc/host.h"

#include "host/progress.h"
#include "pc/dos_keyboard.h"

namespace {

void nothing() {}
void no_console(const char *) {}
void no_delay(unsigned) {}

std::uint8_t nobody_answers() {
    return unanswered_key;
}

} // namespace

const host headless_host = {nothing, no_console, progress_frame, nobody_answers, no_delay, false};

// A long run with nothing to watch shows how far it has got.
const host &headless_power_on(const pc_options &options) {
    if (options.frames > 0 || !options.record.empty())
        progress_start(options.frames);
    return headless_host;
}

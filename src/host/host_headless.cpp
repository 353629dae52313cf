#include "host/hosts.h"

#include "command_line/options.h"
#include "host/progress.h"

namespace {

host headless;

} // namespace

// A long run with nothing to watch shows how far it has got.
const host &headless_power_on() {
    headless = unshown;
    headless.frame_shown = progress_frame;
    if (options().frames > 0 || !options().record.empty())
        progress_start(options().frames);
    return headless;
}

#include "host/hosts.h"

#include "command_line/options.h"
#include "host/progress.h"

#include <algorithm>

namespace {

host headless;

} // namespace

// A run with nothing to watch shows how far it has got.
const host &headless_power_on() {
    headless = unshown;
    headless.frame_shown = progress_frame;
    headless.frame_passed = progress_frame;
    const long frames = options().frames, pause_at = options().pause_at;
    progress_start(frames > 0 && pause_at > 0 ? std::min(frames, pause_at)
                                              : std::max(frames, pause_at));
    return headless;
}

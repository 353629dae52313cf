/*
 * Redraws one terminal line in place: a carriage return goes back to its start, and an escape
 * sequence clears what a longer earlier text left behind. progress_start must come first, since
 * progress_frame does nothing until `shown` is set, which happens only on a terminal.
 * progress_frame may be called for every frame, as it returns early between updates.
 */
#include "host/progress.h"

#include "capture/capture.h"
#include "pc/machine.h"
#include "pc/scene.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

using clock_type = std::chrono::steady_clock;

bool shown, drawn;
long last_frame;
clock_type::time_point started, next_update;

// Only a line that was drawn is erased, so a run that ends before its first update leaves the
// terminal as it would have without one.
void erase_line() {
    if (drawn)
        std::fputs("\r\033[K", stderr);
}

} // namespace

void progress_start(long total) {
    if (!isatty(STDERR_FILENO))
        return;
    shown = true;
    last_frame = total;
    started = clock_type::now();
    next_update = started;
    // The static makes the registration happen once, however often progress_start is called.
    static const bool registered = std::atexit(erase_line) == 0;
    (void)registered;
}

void progress_frame(long frame) {
    const auto now = clock_type::now();
    if (!shown || now < next_update)
        return;
    next_update = now + std::chrono::milliseconds(250);
    drawn = true;
    const double seconds = std::chrono::duration<double>(now - started).count();
    const double rate = seconds > 0 ? frame / seconds : 0;
    std::string recording = captures_progress();
    if (!recording.empty())
        recording = "; " + recording;
    const std::string scene = scene_name(machine.scenes_begun);
    if (last_frame > 0 && rate > 0) {
        // Rounded to the nearest second, from the average rate since the start: 1000 frames left
        // at 150 a second are 6.67 seconds, shown as 0:07.
        const long left = static_cast<long>((last_frame - frame) / rate + 0.5);
        std::fprintf(stderr, "\rvuelo: frame %ld of %ld, %s, %.0f fps, %ld:%02ld left%s\033[K",
                     frame, last_frame, scene.c_str(), rate, left / 60, left % 60,
                     recording.c_str());
    } else {
        std::fprintf(stderr, "\rvuelo: frame %ld, %s, %.0f fps%s\033[K", frame, scene.c_str(), rate,
                     recording.c_str());
    }
}

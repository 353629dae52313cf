/*
 * Joins the parts of the run's state into one comma-separated text, leaving out those that do not
 * apply; the part from time_controls_status() is there in every case.
 */
#include "host/run_status.h"

#include "host/time_controls.h"
#include "mode13h.h"
#include "pc/scene.h"

#include <cstdio>

namespace {

std::string recording_length(long frames) {
    // Whole seconds, rounded down: at 70 frames a second, 5000 frames are 71 seconds, written
    // 1:11.
    const long seconds = frames / refresh_rate;
    char length[32];
    if (seconds < 3600)
        std::snprintf(length, sizeof length, "%ld:%02ld", seconds / 60, seconds % 60);
    else
        std::snprintf(length, sizeof length, "%ld:%02ld:%02ld", seconds / 3600, seconds / 60 % 60,
                      seconds % 60);
    return length;
}

} // namespace

std::string run_status(int scene, int shading_mode, long recorded_frames, bool hd_view) {
    std::string status = scene >= 1 ? scene_name(scene) + ", " : "";
    if (scene == 1 && shading_mode > 0)
        status += "mode " + std::to_string(shading_mode) + ", ";
    status += time_controls_status();
    // Zero frames still count as a running recording, shown as 0:00.
    if (recorded_frames >= 0)
        status += ", recording " + recording_length(recorded_frames);
    if (hd_view)
        status += ", hd view";
    return status;
}

std::string run_title(const std::string &what, const std::string &detail) {
    return "vuelo \u2013 " + what + (detail.empty() ? "" : " \u2013 " + detail);
}

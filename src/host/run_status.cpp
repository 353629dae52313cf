#include "host/run_status.h"

#include "host/time_controls.h"
#include "pc/scene.h"

std::string run_status(int scene, int shading_mode, bool hd_view) {
    std::string status = scene >= 1 ? scene_name(scene) + ", " : "";
    if (scene == 1 && shading_mode > 0)
        status += "mode " + std::to_string(shading_mode) + ", ";
    if (hd_view)
        status += "hd view, ";
    return status + time_controls_status();
}

std::string run_title(const std::string &what, const std::string &detail) {
    return "vuelo \u2013 " + what + (detail.empty() ? "" : " \u2013 " + detail);
}

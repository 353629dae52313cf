// The run's state in words, the same in the status line over the picture and in the title of the
// window (and the page's): the scene, the flight's shading mode, the frame shown and how time goes.
#pragma once

#include <string>

// "flight, mode 3, frame 416, paused": scene `scene` (pc/scene.h; none before the first), its
// shading mode `shading_mode` in the flight (none when 0), "hd view" when that is shown, then
// time_controls_status().
std::string run_status(int scene, int shading_mode, bool hd_view = false);

// "vuelo – " and `what`, then " – " and `detail` when there is one.
std::string run_title(const std::string &what, const std::string &detail = "");

// The run's state in words, the same in the status line over the picture and in the title of the
// window (and the page's): the scene, the flight's shading mode, the frame shown, how time goes and
// the recording that runs.
#pragma once

#include <string>

// "flight, mode 3, frame 416, paused, recording 0:12, hd view": scene `scene` (pc/scene.h; none
// before the first), its shading mode `shading_mode` in the flight (none when 0),
// time_controls_status(), then with `recorded_frames` 0 or more (-1: none runs) the recording's
// length in demo time, the refresh's frames a second, as minutes and seconds (hours too from the
// first hour), and "hd view" when that is shown.
std::string run_status(int scene, int shading_mode, long recorded_frames = -1,
                       bool hd_view = false);

// "vuelo – " and `what`, then " – " and `detail` when there is one.
std::string run_title(const std::string &what, const std::string &detail = "");

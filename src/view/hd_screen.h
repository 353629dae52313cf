// The hd screens of this run: the picture of the hd view, drawn beside the exact frame from the
// same state whenever a frame is seen. The run's screen (--view hd, at --size) is output in the
// frame's place (dumps' pictures, recordings); the shown screen is the window's, at its drawable
// size while it shows the hd view. Like the frame they hold palette indices, shown through the
// same DAC.
#pragma once

#include "view/hd_frame.h"
#include "view/hd_view.h"

#include <cstdint>
#include <vector>

struct hd_screen {
    hd_view view;
    std::vector<std::uint8_t> pixels; // view.height rows of view.pitch bytes, the first
                                      // view.width of each shown
    hd_frame frame;                   // the state the picture's last frame was drawn from
    hd_drawing draw = nullptr;        // the drawing of that frame's scene
};

// Gives the run an hd screen of width x height pixels, all colour 0, drawn on up to `threads`
// threads; a run that never starts one draws the exact frame alone.
void start_hd_screen(int width, int height, int threads);
// The run draws the exact frame alone again.
void stop_hd_screen();
// The run's hd screen, or null.
hd_screen *run_hd_screen();
int hd_threads();

// Gives the window a shown screen of width x height pixels (within the view's limits) drawn on up
// to `threads` threads, or a new one at a new size: colour 0, with the last frame drawn into it at
// once (of the wave, whose screen keeps every frame's trail, only that frame's placement).
hd_screen *show_hd_screen(int width, int height, int threads);
// The window shows the exact frame again: no shown screen.
void hide_hd_screen();
// The shown screen, or null.
hd_screen *shown_hd_screen();

// Whether some screen takes the frames' pictures.
bool hd_screens_drawn();
// A scene drew a frame whose hd picture is `state` drawn by `draw`: each screen gets it.
void hd_frame_drawn(const hd_frame &state, hd_drawing draw);
// The mode set cleared video memory: each screen is cleared to colour 0 too.
void clear_hd_screens();
// The scene ended and its resources are gone: a screen started now has no frame to draw.
void hd_scene_ends();

// The hd screen of this run (--view hd, at --size): the picture of the hd view, drawn beside the
// exact frame from the same state whenever a frame is seen, and output in its place (dumps'
// pictures, recordings). Like the frame it holds palette indices, shown through the same DAC.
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
// The run's hd screen, or null.
hd_screen *run_hd_screen();
int hd_threads();

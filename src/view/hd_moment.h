// A picture between two demo frames: the last frame a screen showed is kept until the next one is
// drawn; a moment a fraction of a frame's time past the kept frame's start is then drawn from the
// two states mixed when they follow (view/hd_frame.h), is the kept frame's own picture on its
// start, and otherwise (a scene or mode change, a jump) the later frame's. The window and the
// recordings both draw their moments so.
#pragma once

#include "view/hd_screen.h"

#include <cstdint>
#include <vector>

struct hd_kept {
    bool have = false;
    long frame = 0; // its number in the run
    hd_frame state;
    std::vector<std::uint8_t> picture; // as the screen holds it
};

// Keeps the picture and state of frame `frame`, which `screen` holds.
void hd_keep(hd_kept &kept, const hd_screen &screen, long frame);

// The picture of the moment `fraction` (0 <= fraction < 1) of a frame's time past the start of
// frame `at` (the kept one, or an earlier one a jump passed), with `screen` holding frame
// `frame`, the next shown after the kept one: drawn into `drawn` (a picture of the screen's size),
// the kept one's, or the screen's. `of_kept` says whether it is of the kept frame's time, shown
// in its colours.
const std::uint8_t *hd_moment_picture(const hd_kept &kept, const hd_screen &screen, long frame,
                                      long at, double fraction, std::vector<std::uint8_t> &drawn,
                                      bool &of_kept);

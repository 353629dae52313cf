// The picture of the wave scene: 200 x 150 palette indices, top row first, and its palette.
#pragma once

#include "colour.h"
#include "data_files.h"

#include <cstdint>
#include <vector>

struct picture {
    std::vector<std::uint8_t> pixels; // picture_width x picture_height
    palette_file palette;             // 8-bit components; entry 0 is the screen around it
};

// A synthwave scene made to show the ripple: a title, a striped sun over a skyline, a
// perspective grid whose lines become waves, and a border whose sides swing.
picture make_default_picture();

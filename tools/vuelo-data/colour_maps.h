// The two colour maps of a landscape: each cell's material by height and slope, and its light
// from the slope toward the sun and the shadows of the ground between.
#pragma once

#include "map.h"

#include <cstdint>
#include <vector>

struct colour_maps {
    std::vector<std::uint8_t> dat; // colores.dat, modes 1 and 3
    std::vector<std::uint8_t> raw; // colores.raw, mode 2
};

colour_maps make_colour_maps(const landscape &land, std::uint64_t seed);

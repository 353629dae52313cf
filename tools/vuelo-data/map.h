// The 256 x 256 map tile shared by the height map and the colour maps.
#pragma once

#include <cstdint>
#include <vector>

constexpr int map_side = 256;
constexpr int map_cells = map_side * map_side;

inline int map_index(int x, int z) {
    return (z & (map_side - 1)) * map_side + (x & (map_side - 1));
}

// How an imported height map repeats over the tile: as it is (with a step at the wrap where its
// opposite edges differ), with its mirror images, or with its edges faded into each other.
enum class tiling { as_is, mirror, blend };

// Water lies at this height: the generated map is flat there, the colour maps show water wherever
// the ground is at or below it.
constexpr int sea_level = 28;

struct landscape {
    std::vector<std::uint8_t> heights; // the height map as written, cell (x, z) at map_index
    std::vector<double> ground;        // the ground before the sea filled the hollows
};

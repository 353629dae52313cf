// How steep a height map is inside and across its wrap, for the tests of a seamless tile.
#pragma once

#include <cstdint>
#include <vector>

struct step_stats {
    double mean = 0.0;
    int max = 0;
};

// Height steps between cells (x, z) and (x + 1, z), or (x, z) and (x, z + 1), for x (or z) from
// `from` to `to`; 255 is the step across the wrap.
step_stats steps(const std::vector<std::uint8_t> &heights, bool across_x, int from, int to);

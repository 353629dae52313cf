// The generated landscape: a periodic fractal of rolling hills with ridged mountains in some
// regions, scaled so that a few peaks rise above the eye height of the flight.
#pragma once

#include "map.h"

#include <cstdint>

landscape generate_landscape(std::uint64_t seed);

// A landscape from given heights (an imported map): nothing is flattened, the ground is the map.
landscape landscape_from_heights(const std::vector<std::uint8_t> &heights);

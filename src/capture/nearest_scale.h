// Scaling up by nearest neighbour, as the recordings do it: each pixel of the larger picture shows
// the pixel under its middle, so each original pixel stays one colour, repeated whole.
#pragma once

#include <vector>

// For each of `to` places (columns or rows), the one of `from` that it shows.
inline std::vector<int> nearest_sources(int from, int to) {
    std::vector<int> sources;
    for (int place = 0; place < to; ++place)
        sources.push_back((2 * place + 1) * from / (2 * to));
    return sources;
}

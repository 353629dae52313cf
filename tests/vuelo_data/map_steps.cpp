/*
 * Compares each cell in a band of the height map with its next neighbour along one axis, gathering
 * absolute differences into a mean and a maximum.
 */
#include "map_steps.h"

#include "map.h"

#include <cstdlib>

step_stats steps(const std::vector<std::uint8_t> &h, bool across_x, int from, int to) {
    step_stats s;
    int n = 0;
    for (int a = from; a <= to; ++a)
        for (int b = 0; b < map_side; ++b) {
            const int i = across_x ? map_index(a, b) : map_index(b, a);
            const int j = across_x ? map_index(a + 1, b) : map_index(b, a + 1);
            const int d = std::abs(int(h[i]) - int(h[j]));
            s.mean += d;
            s.max = d > s.max ? d : s.max;
            ++n;
        }
    // `from` must not exceed `to`, or this divides by zero.
    s.mean /= n;
    return s;
}

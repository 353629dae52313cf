// draw_line on its own, with put_pixel replaced by a recorder, so the exact sequence of points
// (repeats included) can be checked.
#include "display/display.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {
std::vector<std::pair<int, int>> visited;
}

void put_pixel(int16 x, int16 y, uint8) {
    visited.emplace_back(x, y);
}

namespace {

struct line_case {
    int16 x1, y1, x2, y2;
    std::vector<std::pair<int, int>> points;
};

class line_points : public testing::TestWithParam<line_case> {};

TEST_P(line_points, visits_exactly_these_points_in_order) {
    const auto &c = GetParam();
    visited.clear();
    draw_line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(visited, c.points);
}

INSTANTIATE_TEST_SUITE_P(
    draw_line, line_points,
    testing::Values(
        // Zero length draws nothing, not even the one point.
        line_case{10, 10, 10, 10, {}},
        // 3 x step is just below 1 in extended precision, so the second point truncates to 0,
        // while the third sum of m rounds to exactly 1.0 and the end point is drawn.
        line_case{0, 0, 3, 0, {{0, 0}, {0, 0}, {1, 0}, {3, 0}}},
        // The seventh m stays just below 1.0: (2, 0) is skipped and (6, 0) never reached.
        line_case{0, 0, 6, 0, {{0, 0}, {0, 0}, {1, 0}, {3, 0}, {3, 0}, {4, 0}, {5, 0}}},
        // Toward smaller x the same parameters land on every pixel.
        line_case{6, 0, 0, 0, {{6, 0}, {5, 0}, {4, 0}, {3, 0}, {2, 0}, {1, 0}, {0, 0}}},
        // Negative coordinates truncate toward zero: -0.99999... draws at 0.
        line_case{0, 0, -3, 0, {{0, 0}, {0, 0}, {-1, 0}, {-3, 0}}},
        line_case{0, 3, 0, 0, {{0, 3}, {0, 2}, {0, 1}, {0, 0}}}),
    [](const auto &info) {
        const auto &c = info.param;
        const auto name = [](int v) {
            return v < 0 ? "m" + std::to_string(-v) : std::to_string(v);
        };
        return "from_" + name(c.x1) + "_" + name(c.y1) + "_to_" + name(c.x2) + "_" + name(c.y2);
    });

TEST(draw_line, differences_wrap_at_16_bits) {
    // From -32768 to 32767 the 16-bit difference is -1: a one-unit segment, whose second point
    // lands on x1 + (-1) = 32767 through the wrap.
    visited.clear();
    draw_line(-32768, 0, 32767, 0, 1);
    EXPECT_EQ(visited, (std::vector<std::pair<int, int>>{{-32768, 0}, {32767, 0}}));
}

} // namespace

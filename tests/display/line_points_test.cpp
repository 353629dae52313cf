// draw_line on its own, with put_pixel replaced by a recorder, so the exact sequence of points
// (repeats included) can be checked.
#include "display/display.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {
std::vector<std::pair<int, int>> visited, marked;
}

void put_pixel(int16 x, int16 y, uint8) {
    visited.emplace_back(x, y);
}

void mark_pixel(int16 x, int16 y, const pixel_source &) {
    marked.emplace_back(x, y);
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
    marked.clear();
    draw_line(c.x1, c.y1, c.x2, c.y2, 9);
    EXPECT_EQ(visited, c.points);
    EXPECT_TRUE(marked.empty());
    // With a source, every point drawn, and only those, gets it.
    visited.clear();
    const pixel_source source;
    draw_line(c.x1, c.y1, c.x2, c.y2, 9, &source);
    EXPECT_EQ(marked, c.points);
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

// The rule in the program's own extended arithmetic, as every segment longer than 2048 takes it:
// m walked by extended sums stored to doubles, each point trunc16(ext(a) + ext(d) * m).
std::vector<std::pair<int, int>> rule_points(int16 x1, int16 y1, int16 x2, int16 y2) {
    std::vector<std::pair<int, int>> points;
    const double length =
        std::sqrt(std::pow(wrap16(x1 - x2), 2.0) + std::pow(wrap16(y1 - y2), 2.0));
    if (length == 0.0)
        return points;
    const double step = store(ext(1.0) / length);
    const int16 dx = wrap16(x2 - x1), dy = wrap16(y2 - y1);
    for (double m = 0.0; m <= 1.0; m = store(ext(m) + step))
        points.emplace_back(trunc16(ext(x1) + ext(dx) * m), trunc16(ext(y1) + ext(dy) * m));
    return points;
}

std::vector<std::pair<int, int>> drawn_points(int16 x1, int16 y1, int16 x2, int16 y2) {
    visited.clear();
    draw_line(x1, y1, x2, y2, 1);
    return visited;
}

TEST(draw_line, integer_walk_gives_the_rules_points) {
    const struct {
        int16 x1, y1, x2, y2;
    } segments[] = {
        // The eight octants around one start.
        {100, 100, 130, 111},
        {100, 100, 111, 130},
        {100, 100, 89, 130},
        {100, 100, 70, 111},
        {100, 100, 70, 89},
        {100, 100, 89, 70},
        {100, 100, 111, 70},
        {100, 100, 130, 89},
        // Horizontal and vertical both ways, diagonals, one unit long.
        {10, 20, 250, 20},
        {250, 20, 10, 20},
        {7, 0, 7, 199},
        {7, 199, 7, 0},
        {0, 0, 199, 199},
        {319, 0, 120, 199},
        {5, 5, 6, 5},
        {5, 5, 5, 4},
        // The longest the integer walk takes: 2048 along an axis (step 2^-11, m up to 2^63
        // units), and 2047.8 on a diagonal.
        {-1024, 100, 1024, 100},
        {300, -1000, 300, 1048},
        {-700, -700, 748, 748},
        // Across the frame's edges, which put_pixel drops, and through 0, truncated toward it.
        {-20, -15, 340, 215},
        {330, -5, -10, 205},
        {310, 190, 330, 210},
        {-5, -3, 5, 3},
        // 59 step and 34 step fall just short of 1, and the sums' rounding to 64 bits reaches the
        // next whole number: the second points are (65, 50) and (280, -281).
        {64, 50, 123, 50},
        {280, -280, 280, -314},
        // Far from 0, and across the 16-bit wrap of the points and of the differences.
        {32767, -32768, 32764, -32766},
        {-32768, 32767, -32763, 32766},
        {32000, 100, -32000, 90},
        {-32000, -300, 32000, 700}};
    for (const auto &s : segments)
        ASSERT_EQ(drawn_points(s.x1, s.y1, s.x2, s.y2), rule_points(s.x1, s.y1, s.x2, s.y2))
            << "from (" << s.x1 << ", " << s.y1 << ") to (" << s.x2 << ", " << s.y2 << ")";
}

TEST(draw_line, integer_walk_gives_the_rules_points_for_every_small_segment) {
    // Every segment up to 40 units a side from starts near 0 and near the ends of the 16-bit
    // range, where the sum's rounding reaches whole numbers from the farthest below them.
    for (const int16 start : {0, 280, -7, 32767, -32768, -32767, 20000, -20001})
        for (int dx = -40; dx <= 40; ++dx)
            for (int dy = -40; dy <= 40; ++dy) {
                const auto x2 = static_cast<int16>(start + dx),
                           y2 = static_cast<int16>(-start + dy);
                ASSERT_EQ(drawn_points(start, wrap16(-start), x2, y2),
                          rule_points(start, wrap16(-start), x2, y2))
                    << "from " << start << " by (" << dx << ", " << dy << ")";
            }
}

// The rules read with x87 long double: every product and sum in extended precision.
std::vector<std::pair<int, int>> x87_points(int16 x1, int16 y1, int16 x2, int16 y2) {
    const auto wrap = [](long v) { return static_cast<int16>(static_cast<uint16>(v)); };
    const auto truncate = [&](long double v) { return wrap(static_cast<long>(v)); };
    std::vector<std::pair<int, int>> points;
    const double length = std::sqrt(std::pow(wrap(x1 - x2), 2.0) + std::pow(wrap(y1 - y2), 2.0));
    if (length == 0.0)
        return points;
    const double step = static_cast<double>(1.0L / length);
    const int16 dx = wrap(x2 - x1), dy = wrap(y2 - y1);
    for (double m = 0.0; m <= 1.0; m = static_cast<double>(static_cast<long double>(m) + step))
        points.emplace_back(truncate(x1 + dx * static_cast<long double>(m)),
                            truncate(y1 + dy * static_cast<long double>(m)));
    return points;
}

TEST(draw_line, visits_the_points_of_the_x87_rules_for_any_segment) {
    std::mt19937 random(17);
    const auto coordinate = [&](int spread) {
        return static_cast<int16>(static_cast<int>(random() % (2 * spread + 1)) - spread);
    };
    for (int i = 0; i < 100000; ++i) {
        // Mostly short segments anywhere in the 16-bit range, some up to and past 2048 long.
        const int16 x1 = static_cast<int16>(random()), y1 = static_cast<int16>(random());
        const int spread = i % 25 == 0 ? 1600 : i % 3 == 0 ? 300 : 40;
        const int16 x2 = static_cast<int16>(x1 + coordinate(spread));
        const int16 y2 = static_cast<int16>(y1 + coordinate(spread));
        visited.clear();
        draw_line(x1, y1, x2, y2, 1);
        ASSERT_EQ(visited, x87_points(x1, y1, x2, y2))
            << "from (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
    }
}

TEST(draw_line, visits_the_points_of_the_x87_rules_near_the_cube_and_round_lengths) {
    // Segments whose points fall on or next to whole numbers: axis-parallel, diagonal and 3-4-5
    // lines of every length up to 200 and around 2048, where the integer path ends.
    for (int n = 1; n <= 2100; n = n < 200 || (n >= 2030 && n < 2070) ? n + 1 : n + 97) {
        for (const auto &[x1, y1] :
             {std::pair<int16, int16>{0, 0}, {-7, 5}, {280, 50}, {-32768, 0}}) {
            for (const auto &[dx, dy] :
                 {std::pair<int, int>{n, 0}, {-n, 0}, {0, n}, {3 * n / 5, 4 * n / 5}, {n, -n}}) {
                const auto x2 = static_cast<int16>(x1 + dx), y2 = static_cast<int16>(y1 + dy);
                visited.clear();
                draw_line(x1, y1, x2, y2, 1);
                ASSERT_EQ(visited, x87_points(x1, y1, x2, y2))
                    << "from (" << x1 << ", " << y1 << ") to (" << x2 << ", " << y2 << ")";
            }
        }
    }
}

} // namespace

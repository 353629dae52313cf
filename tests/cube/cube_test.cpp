/*
 * Checks the corner cube's drawing: where its first frame puts the vertices, the angles a clock
 * value gives, and a run long enough to wrap the 16-bit clock. The fixture lends its own buffer to
 * the shared demo_resources before start_cube, and each draw_cube then moves cube_clock on by one.
 */
#include "cube/cube.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct cube : testing::Test {
    // One byte for each pixel of a 320 by 200 screen, cleared so that any other value marks
    // something drawn.
    std::vector<uint8> frame = std::vector<uint8>(64000, 0);
    void SetUp() override {
        demo_resources.frame_buffer = frame.data();
        start_cube();
    }
    // Drops the shared pointer before the vector it points into is destroyed.
    void TearDown() override { demo_resources = {}; }
};

TEST_F(cube, first_frame_projects_the_turned_vertices) {
    draw_cube();
    const int16 expected[8][2] = {{259, 30}, {299, 30}, {259, 70}, {299, 70},
                                  {260, 29}, {300, 29}, {260, 69}, {300, 69}};
    for (int v = 0; v < 8; ++v) {
        int16 x, y;
        project_vertex(cube_vertices[v], x, y);
        EXPECT_EQ(x, expected[v][0]) << "vertex " << v;
        EXPECT_EQ(y, expected[v][1]) << "vertex " << v;
        if (v != 0) { // vertex 0 only ends edges, and an end point may be missed
            EXPECT_EQ(frame[expected[v][1] * 320 + expected[v][0]], 255) << "vertex " << v;
        }
    }
    EXPECT_EQ(cube_clock, 1);
}

TEST(cube_angles, change_only_when_a_truncated_quotient_does) {
    double a, b, c;
    cube_angles(1, a, b, c);
    EXPECT_EQ(a, 0.0);
    EXPECT_NEAR(b, 0.017530, 1e-6);
    EXPECT_NEAR(c, 0.024098, 1e-6);
    // Below 800 the whole quotient clock / 800 is 0, and so is its sine; at 800 it becomes 1.
    for (int16 clock = 1; clock < 800; ++clock) {
        cube_angles(clock, a, b, c);
        ASSERT_EQ(a, 0.0) << "no turn in the x-y plane at " << clock;
    }
    cube_angles(800, a, b, c);
    EXPECT_NEAR(a, 0.0333453 * std::sin(1.0), 1e-12);
    // After the clock wraps the quotients are negative and truncate toward zero: -40, and
    // -65 + 1 = -64 and -46 + 2 = -44 after the additions.
    double wa, wb, wc;
    cube_angles(-32768, wa, wb, wc);
    cube_angles(-32001, a, b, c);
    EXPECT_EQ(wa, a) << "-32001 / 800 is -40 too";
    EXPECT_NEAR(wa, 0.0333453 * std::sin(-40.0), 1e-12);
    EXPECT_NEAR(wb, 0.0324454 * std::cos(-64.0), 1e-12);
    EXPECT_NEAR(wc, 0.0265020233 * std::sin(-44.0), 1e-12);
}

TEST_F(cube, clock_wraps_and_the_cube_stays_in_its_corner) {
    // 70000 steps exceed 65536, so the clock goes through its whole range and past its start.
    for (long frame = 1; frame <= 70000; ++frame) {
        draw_cube();
        if (frame % 5000 == 0 || frame == 32768) {
            for (const auto &vertex : cube_vertices) {
                int16 x, y;
                project_vertex(vertex, x, y);
                ASSERT_LE(std::abs(x - 280), 36) << "frame " << frame;
                ASSERT_LE(std::abs(y - 50), 36) << "frame " << frame;
            }
        }
        if (frame == 32768) {
            ASSERT_EQ(cube_clock, -32768);
        }
    }
    // Only the cube's own corner was ever drawn.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (frame[y * 320 + x]) {
                // The same box as above: 280 and 50, give or take 36.
                ASSERT_TRUE(x >= 244 && x <= 316 && y >= 14 && y <= 86) << x << ", " << y;
            }
}

} // namespace

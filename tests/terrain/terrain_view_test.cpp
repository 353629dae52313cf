// The landscape in the hd view: on a map as high as the eye, every row below the eye's level is
// land shaded at the t of its own step of the view's step sequence (one row a step from the bottom
// up) and every row from it up is sky, at 16:9, wider and taller shapes; between frames the eye
// moves along and across by fractions of a cell; a view taller than 4:3
// leaves its bars alone; and the columns split between threads give the same picture as one.
#include "reference/plain_terrain.h"
#include "resources/resources.h"
#include "terrain/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

namespace {

using bytes = std::vector<uint8>;

struct terrain_view : testing::Test {
    bytes heights = bytes(65536, 0);
    bytes colours = bytes(65536, 0);
    void SetUp() override {
        demo_resources.height_map = heights.data();
        demo_resources.colour_map = colours.data();
    }
    void TearDown() override { demo_resources = {}; }

    bytes render(const hd_view &view, int threads, int16 mode, int16 clock, int16 camera) {
        bytes pixels(std::size_t(view.pitch) * view.height, 0xEE);
        render_terrain_view(view, pixels.data(), threads, mode, clock, camera);
        return pixels;
    }
};

TEST_F(terrain_view, rows_below_the_eye_are_land_of_their_step_and_the_rest_sky) {
    std::fill(heights.begin(), heights.end(), 175);
    for (const auto &size : {std::pair{1920, 1080}, {2560, 1080}, {1080, 1440}, {427, 240}}) {
        const hd_view view = hd_view_of(size.first, size.second);
        // Row step n (0: below the picture) rises n * 200 / rows - 175 original rows: below the
        // eye while 200 n < 175 rows. It is reached, and hits, at step n.
        const int eye_row_step = (175 * view.rows + 199) / 200;
        const double step = 0.005 * 200 / view.rows;
        std::vector<double> t = {1.0};
        while (t.back() < 2.0)
            t.push_back(store(ext(t.back()) + ext(step)));
        ASSERT_GT(t.size(), std::size_t(eye_row_step) + 1);
        for (int16 mode : {1, 2, 3})
            for (int c : {0, 77, 200, 255}) {
                std::fill(colours.begin(), colours.end(), static_cast<uint8>(c));
                const bytes pixels = render(view, 1, mode, 1000, 0);
                for (int y = 0; y < view.height; ++y) {
                    const int n = view.top + view.rows - y;
                    const int expected = y < view.top || y >= view.top + view.rows ? 0xEE
                                         : n >= eye_row_step                       ? 0
                                                             : plain_shade(mode, c, t[n + 1]) & 255;
                    for (int x = 0; x < view.width; ++x)
                        ASSERT_EQ(pixels[y * view.pitch + x], expected)
                            << size.first << "x" << size.second << ": pixel (" << x << ", " << y
                            << "), mode " << mode << ", colour " << c;
                }
            }
    }
}

// Between two frames the eye stands a fraction of a map row further along: on a flat map as high as
// the eye whose colour is each cell's map row, row step n shows the row its ray reaches at step n,
// z + ahead + 277 t_n truncated toward zero as the FPU truncates (z is negative while the clock is
// below 277: the sum is then negative near the eye); and none of it changes the frame at 0.
TEST_F(terrain_view, a_fraction_ahead_moves_the_eye_along_the_map_rows) {
    std::fill(heights.begin(), heights.end(), 175);
    for (int z = 0; z < 256; ++z)
        std::fill(colours.begin() + z * 256, colours.begin() + z * 256 + 256, uint8(z));
    const hd_view view = hd_view_of(640, 360);
    const int eye_row_step = (175 * view.rows + 199) / 200;
    const double step = 0.005 * 200 / view.rows;
    std::vector<double> t = {1.0};
    while (t.size() <= std::size_t(eye_row_step))
        t.push_back(store(ext(t.back()) + ext(step)));
    for (const int16 clock : {int16(1000), int16(-300), int16(32766)})
        for (const double ahead : {0.0, 0.25, 0.5, 0.999}) {
            bytes pixels(std::size_t(view.pitch) * view.height, 0xEE);
            render_terrain_view(view, pixels.data(), 1, 1, clock, 0, ahead);
            for (int n = 1; n < eye_row_step; ++n) {
                // 277 t_n exactly: t_n is a whole number of 2^-52 and the product fits 64 bits.
                const std::int64_t units = std::int64_t(std::ldexp(t[n], 52)) * 277;
                // The sum as a whole part and a fraction in [0, 2), which one double would round.
                const long whole = wrap16(clock - 277) + (units >> 52);
                const double fraction =
                    std::ldexp(double(units & ((std::int64_t{1} << 52) - 1)), -52) + ahead;
                const long below = whole + long(std::floor(fraction));
                const uint8 row =
                    uint8((below >= 0 ? below : whole + long(std::ceil(fraction))) & 255);
                const int y = view.top + view.rows - n;
                for (int x = 0; x < view.width; x += 37)
                    ASSERT_EQ(pixels[y * view.pitch + x], row)
                        << "clock " << clock << ", ahead " << ahead << ", row step " << n;
            }
        }
}

// Between two frames the eye also stands 128ths of a cell across: on a flat map as high as the eye
// whose colour is each cell's map column, column j of row step n shows the column its ray reaches
// at step n, eye x + parts / 128 + a_j t_n truncated toward zero, worked out here as one exact
// fraction. At 512 x 256 the step is 1/256, so many products and sums are whole: those are the
// cases a rounded sum would get wrong, as are the eyes left of column 0 (negative sums).
TEST_F(terrain_view, a_fraction_across_moves_the_eye_right) {
    std::fill(heights.begin(), heights.end(), 175);
    for (int x = 0; x < 65536; ++x)
        colours[x] = uint8(x);
    for (const auto &size : {std::pair{512, 256}, {640, 360}}) {
        const hd_view view = hd_view_of(size.first, size.second);
        const int eye_row_step = (175 * view.rows + 199) / 200;
        const double step = 0.005 * 200 / view.rows;
        std::vector<double> t = {1.0};
        while (t.size() <= std::size_t(eye_row_step))
            t.push_back(store(ext(t.back()) + ext(step)));
        for (const int16 camera : {int16(0), int16(-160), int16(-300), int16(32700)})
            for (const int parts : {0, 1, 38, 64, 127}) {
                bytes pixels(std::size_t(view.pitch) * view.height, 0xEE);
                render_terrain_view(view, pixels.data(), 1, 1, 1000, camera, 0.0, parts / 128.0);
                const __int128 eye = wrap16(160 + camera);
                const __int128 denominator = __int128{view.rows} << 52;
                for (int n = 1; n < eye_row_step; ++n) {
                    const std::int64_t units = std::int64_t(std::ldexp(t[n], 52));
                    const int y = view.top + view.rows - n;
                    for (int j = 0; j < view.width; ++j) {
                        // (j - width / 2) * 240 / rows original columns across, times t_n.
                        const __int128 product =
                            __int128{std::int64_t{j} * 240 - std::int64_t{view.width} * 120} *
                            units;
                        const __int128 at =
                            (128 * eye * denominator + parts * denominator + 128 * product) /
                            (128 * denominator);
                        ASSERT_EQ(pixels[y * view.pitch + j], uint8(at & 255))
                            << size.first << "x" << size.second << ", camera " << camera
                            << ", parts " << parts << ", row step " << n << ", column " << j;
                    }
                }
            }
    }
}

TEST_F(terrain_view, is_the_same_on_any_number_of_threads) {
    std::mt19937 random(7);
    for (auto &h : heights)
        h = static_cast<uint8>(1 + random() % 254);
    for (auto &c : colours)
        c = static_cast<uint8>(random());
    const hd_view view = hd_view_of(1920, 1080);
    for (const auto &[clock, camera] :
         {std::pair<int16, int16>{2, 0}, {-32490, 300}, {9000, -77}}) {
        const bytes one = render(view, 1, 3, clock, camera);
        EXPECT_EQ(render(view, 5, 3, clock, camera), one);
        EXPECT_EQ(render(view, 16, 3, clock, camera), one);
    }
}

TEST_F(terrain_view, rows_from_the_eye_up_are_sky_over_land_below_it) {
    std::mt19937 random(8);
    for (auto &h : heights)
        h = static_cast<uint8>(1 + random() % 174);
    std::fill(colours.begin(), colours.end(), 9);
    const hd_view view = hd_view_of(1920, 1080);
    const bytes pixels = render(view, 4, 1, 500, 40);
    // Rows 0 ... 135 rise 0 or more original rows: 135 = 1080 - 945, 945 = 175 * 1080 / 200.
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.width; ++x)
            if (y <= 135 || y == view.height - 1) {
                ASSERT_EQ(pixels[y * view.pitch + x], y <= 135 ? 0 : 9) << x << ", " << y;
            }
}

} // namespace

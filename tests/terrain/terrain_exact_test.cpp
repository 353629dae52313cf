// The fast landscape renderer and the traced one against the plain one, written straight from the
// rules with x87 long double: the integer rules the fast one rests on, proved over every case that
// can arise, and whole frames compared byte for byte over maps, modes, clocks and camera positions,
// with the traced one's record of each pixel held against the pixel. The march at a geometry of
// its own (the hd view's path) is held to the same frames at the original's, and its centre
// columns to them when widened at the original's scale.
#include "reference/plain_terrain.h"
#include "resources/resources.h"
#include "support.h"
#include "terrain/render_terrain.h"
#include "terrain/terrain.h"
#include "terrain/traced_terrain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// An x87 product a * t_k and its distance to the nearest whole number, both exact: a * t_k needs
// at most 62 bits.
long double distance_to_whole(int a, int k) {
    const long double product = a * static_cast<long double>(step_parameter(k));
    const long double below = product - std::floor(product);
    return std::min(below, 1 - below);
}

int16 plain_coordinate(int e, int a, int k) {
    const long double sum = static_cast<long double>(e) + a * (long double)step_parameter(k);
    return static_cast<int16>(static_cast<std::int64_t>(sum));
}

TEST(march_steps, are_plain_double_sums_of_the_step) {
    // t + 0.005 needs at most 62 bits for t in [1, 3), so the extended sum is exact and storing it
    // rounds once, as a double addition does.
    double t = 1.0;
    for (int k = 0; k <= drawing_steps; ++k) {
        ASSERT_EQ(step_parameter(k), t) << k;
        ASSERT_EQ(static_cast<double>(static_cast<long double>(t) + 0.005), t + 0.005) << k;
        ASSERT_EQ(store(ext(t) + ext(0.005)), t + 0.005) << k;
        t += 0.005;
    }
    EXPECT_EQ(step_parameter(199), 1.9949999999999788);
    EXPECT_EQ(step_parameter(200), 1.9999999999999787);
}

// The sum e + a * t_k of a 16-bit e is below 2^16 in size, so its extended form is a multiple of
// at most 2^-48, and rounding it can reach or cross a whole number only from within 2^-49. No
// product the renderer forms (x: a = j - 160; ray height: a = r - 175; z: a = 277) comes that
// close without being whole: the nearest is 96 units of 2^-52 away. Truncating e + a * t_k is
// therefore e + floor(a * t_k), or the ceiling when the sum is negative, for every e.
TEST(ray_coordinates, no_sum_rounds_across_a_whole_number) {
    long double nearest = 1;
    for (int k = 0; k < drawing_steps; ++k) {
        for (int a = -175; a <= 277; ++a) {
            const long double d = distance_to_whole(a, k);
            if (d != 0)
                nearest = std::min(nearest, d);
        }
    }
    EXPECT_GT(nearest, 0x1p-49L);
    EXPECT_EQ(nearest, 96 * 0x1p-52L);
}

TEST(ray_coordinates, match_the_fpu_for_every_eye_position_that_matters) {
    std::mt19937 random(11);
    for (int k = 0; k < drawing_steps; ++k) {
        for (int a = -175; a <= 277; ++a) {
            const long double product = a * static_cast<long double>(step_parameter(k));
            const int whole = static_cast<int>(std::floor(product));
            // The ends of the 16-bit range, and each side of the sum's change of sign.
            for (int e : {-32768, -32767, -1, 0, 1, 32766, 32767, -whole - 2, -whole - 1, -whole,
                          -whole + 1, static_cast<int>(static_cast<int16>(random()))}) {
                if (e < -32768 || e > 32767)
                    continue;
                ASSERT_EQ(ray_coordinate(e, a, k), plain_coordinate(e, a, k))
                    << "e " << e << ", a " << a << ", k " << k;
                ASSERT_EQ(ray_coordinate(e, a, k),
                          trunc16(ext(e) + ext(a) * ext(step_parameter(k))))
                    << "e " << e << ", a " << a << ", k " << k;
            }
        }
    }
}

TEST(shading_offsets, give_the_shade_of_every_colour_at_every_step) {
    for (int16 mode : {1, 2, 3, 0, 7}) {
        for (int k = 0; k < drawing_steps; ++k) {
            const double t = step_parameter(k + 1);
            for (int16 c = 0; c < 256; ++c) {
                const int fast = std::max(0, c + shading_offset(mode, k)) & 255;
                ASSERT_EQ(fast, plain_shade(mode, c, t) & 255)
                    << "mode " << mode << ", k " << k << ", c " << c;
                ASSERT_EQ(fast, shade(mode, c, t) & 255)
                    << "mode " << mode << ", k " << k << ", c " << c;
            }
        }
    }
}

using renderer = std::function<void(int16, int16, int16)>;

// The original's geometry widened to 426 columns at its own scale (marched in whole groups of 8):
// 53 more columns on either side of the 320, which are columns 53 ... 372.
constexpr int widened_columns = 432, widened_left = 53;
constexpr march_geometry widened_geometry = {
    widened_columns, 200, widened_columns, 1, centre_column + widened_left, 1, 1};

// The march at the original's geometry through the path any geometry takes.
void general_march(int16 mode, int16 clock, int16 camera, int threads) {
    render_terrain_march(original_geometry, demo_resources.frame_buffer, threads, mode, clock,
                         camera);
}

// The frame the traced renderer's records say it drew in.
constexpr long traced_frame = 77;

struct terrain_frames : testing::Test {
    bytes heights = bytes(65536, 0);
    bytes colours = bytes(65536, 0);
    bytes expected = bytes(65536, 0xEE); // 64,000 and a guard zone
    bytes actual = bytes(65536, 0xEE);
    std::vector<pixel_source> sources = std::vector<pixel_source>(64000);
    bytes widened = bytes(widened_columns * 200 + 4096, 0xEE);

    void SetUp() override {
        demo_resources.height_map = heights.data();
        demo_resources.colour_map = colours.data();
        std::mt19937 random(5);
        for (auto &c : colours)
            c = static_cast<uint8>(random());
    }
    void TearDown() override { demo_resources = {}; }

    // Each pixel's record as the traced renderer kept it, beside the frame it left in `actual`,
    // says how the pixel came to be: a hit of the map at its cell (above the ray there) shaded at
    // its t, or sky; and the column's map heights it kept have that cell's height at the hit's
    // sample.
    testing::AssertionResult sources_tell_the_frame(int16 mode) const {
        const std::vector<uint8> &column_heights = pc_column_heights();
        for (int i = 0; i < 64000; ++i) {
            const pixel_source &s = sources[i];
            const int x = i % 320, y = i / 320;
            const auto fault = [&](const char *what) {
                return testing::AssertionFailure() << "traced: pixel (" << x << ", " << y << ") "
                                                   << what << ", in mode " << mode;
            };
            if (s.frame != traced_frame || s.row_step != 200 - y)
                return fault("is recorded in another frame or row");
            if (s.by == pixel_writer::sky) {
                if (actual[i] != 0)
                    return fault("is sky but not 0");
                continue;
            }
            if (s.by != pixel_writer::terrain)
                return fault("is neither terrain nor sky");
            const int cell = s.cell[1] * 256 + s.cell[0];
            if (s.height != heights[cell] || s.colour != colours[cell] || s.mode != mode)
                return fault("has another cell's height or colour, or another mode");
            if (s.height <= s.ray_height || s.t >= 2.0)
                return fault("is a hit below its ray or past the far limit");
            if (actual[i] != (plain_shade(mode, s.colour, s.t) & 255))
                return fault("is not its colour shaded at its t");
            if (column_heights.at(x * 201 + s.step) != s.height)
                return fault("has another height in its column's cross-section");
        }
        return testing::AssertionSuccess();
    }

    // Renders one frame with the plain renderer, both builds of the fast one and the traced one.
    testing::AssertionResult same_frame(int16 mode, int16 clock, int16 camera) {
        std::fill(expected.begin(), expected.end(), 0xEE);
        demo_resources.frame_buffer = expected.data();
        plain_render_terrain(mode, clock, camera);
        const renderer traced = [this](int16 m, int16 c, int16 x) {
            std::fill(sources.begin(), sources.end(), pixel_source{});
            render_terrain_traced(m, c, x, sources.data(), traced_frame);
        };
        for (const auto &[name, render] :
             {std::pair<const char *, renderer>{"vector", render_terrain_vector},
              {"scalar", render_terrain_scalar},
              {"render_terrain", [](int16 m, int16 c, int16 x) { render_terrain(m, c, x, 1); }},
              {"render_terrain on 4 threads",
               [](int16 m, int16 c, int16 x) { render_terrain(m, c, x, 4); }},
              {"render_terrain on 7 threads",
               [](int16 m, int16 c, int16 x) { render_terrain(m, c, x, 7); }},
              {"general", [](int16 m, int16 c, int16 x) { general_march(m, c, x, 1); }},
              {"general on 3 threads",
               [](int16 m, int16 c, int16 x) { general_march(m, c, x, 3); }},
              {"traced", traced}}) {
            std::fill(actual.begin(), actual.end(), 0xAB);
            demo_resources.frame_buffer = actual.data();
            render(mode, clock, camera);
            for (int i = 0; i < 65536; ++i) {
                const int want = i < 64000 ? expected[i] : 0xAB;
                if (actual[i] != want)
                    return testing::AssertionFailure()
                           << name << ": pixel (" << i % 320 << ", " << i / 320 << ") is "
                           << int(actual[i]) << ", not " << want << ", in mode " << mode
                           << " at clock " << clock << ", camera " << camera;
            }
        }
        if (auto told = sources_tell_the_frame(mode); !told)
            return told << " at clock " << clock << ", camera " << camera;
        std::fill(widened.begin(), widened.end(), 0xEE);
        render_terrain_march(widened_geometry, widened.data(), 2, mode, clock, camera);
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 320; ++x)
                if (widened[y * widened_columns + widened_left + x] != expected[y * 320 + x])
                    return testing::AssertionFailure()
                           << "widened: pixel (" << x << ", " << y << ") is "
                           << int(widened[y * widened_columns + widened_left + x]) << ", not "
                           << int(expected[y * 320 + x]) << ", in mode " << mode << " at clock "
                           << clock << ", camera " << camera;
        if (std::count(widened.begin() + widened_columns * 200, widened.end(), 0xEE) != 4096)
            return testing::AssertionFailure() << "widened: written past its picture";
        return testing::AssertionSuccess();
    }

    // Frames along the flight's own camera path from this clock and camera position.
    testing::AssertionResult same_flight(int16 mode, int16 clock, int16 camera, int frames) {
        for (int f = 0; f < frames; ++f) {
            clock = wrap16(clock + 2);
            camera = next_camera_x(clock, camera);
            if (auto same = same_frame(mode, clock, camera); !same)
                return same << " (frame " << f + 1 << " of the run)";
        }
        return testing::AssertionSuccess();
    }
};

const int16 clocks[] = {0, 2, 1000, 32766, -32768, -32492, -32490, -276, -140, -2, 12345};
const int16 cameras[] = {0, 1, -1, -160, -161, 159, 32607, 32608, 32767, -32768, -12345};

struct shaped_map {
    const char *name;
    std::function<int(int x, int z)> height;
};

const shaped_map shaped_maps[] = {
    {"flat at 0", [](int, int) { return 0; }},
    {"flat at 100", [](int, int) { return 100; }},
    {"flat at 255", [](int, int) { return 255; }},
    {"ramp along x", [](int x, int) { return x; }},
    {"ramp along z", [](int, int z) { return 255 - z; }},
    {"ridges", [](int x, int z) { return (x * 7 + z * 3) % 256; }},
    {"spikes at single cells", [](int x, int z) { return x % 37 == 5 && z % 23 == 3 ? 255 : 10; }},
    {"one spike above the eye", [](int x, int z) { return x == 103 && z == 19 ? 250 : 0; }},
};

TEST_F(terrain_frames, match_the_plain_renderer_on_shaped_maps) {
    for (const auto &map : shaped_maps) {
        for (int z = 0; z < 256; ++z)
            for (int x = 0; x < 256; ++x)
                heights[z * 256 + x] = static_cast<uint8>(map.height(x, z));
        for (int16 mode : {1, 2, 3})
            for (int16 clock : clocks)
                for (int16 camera : cameras)
                    ASSERT_TRUE(same_frame(mode, clock, camera)) << map.name;
    }
}

TEST_F(terrain_frames, match_the_plain_renderer_on_random_maps) {
    std::mt19937 random(3);
    for (const int lowest : {0, 150}) { // 150: most cells rise above the eye at 175
        for (auto &h : heights)
            h = static_cast<uint8>(lowest + random() % (256 - lowest));
        for (int16 mode : {1, 2, 3})
            for (int16 clock : clocks)
                for (int16 camera : cameras)
                    ASSERT_TRUE(same_frame(mode, clock, camera)) << "lowest " << lowest;
    }
}

// Every clock around the wrap from 32,766 to -32,768, where T - 277 turns negative (-32,490) and
// where the rays' z turns positive (-277 to 0), in every mode.
TEST_F(terrain_frames, match_the_plain_renderer_over_every_clock_near_the_wraps) {
    std::mt19937 random(9);
    for (auto &h : heights)
        h = static_cast<uint8>(random() % 200);
    const struct { int from, to; } stretches[] = {{32700, 32767}, {-32768, -32460}, {-600, 40}};
    for (const auto &s : stretches)
        for (int clock = s.from; clock <= s.to; ++clock)
            ASSERT_TRUE(same_frame(static_cast<int16>(1 + (clock & 3) % 3),
                                   static_cast<int16>(clock), static_cast<int16>(clock * 51)));
}

TEST_F(terrain_frames, match_the_plain_renderer_over_the_camera_range) {
    std::mt19937 random(13);
    for (auto &h : heights)
        h = static_cast<uint8>(random() % 256);
    for (int camera = -32768; camera <= 32767; camera += 257)
        ASSERT_TRUE(same_frame(2, 500, static_cast<int16>(camera)));
    for (int camera = 32600; camera <= 32767; ++camera) // 160 + X wraps
        ASSERT_TRUE(same_frame(1, 500, static_cast<int16>(camera)));
}

// The default data set along the flight's path: the start, both clock wraps and the stretch
// where z rounds up, in every mode.
TEST_F(terrain_frames, match_the_plain_renderer_on_the_default_data_along_the_flight) {
    heights = read_file(std::string(VUELO_DEFAULT_DATA) + "/alturas.dat");
    heights.resize(65536);
    demo_resources.height_map = heights.data();
    const struct {
        const char *file;
        int16 mode;
    } modes[] = {{"colores.dat", 1}, {"colores.raw", 2}, {"colores.dat", 3}};
    for (const auto &m : modes) {
        colours = read_file(std::string(VUELO_DEFAULT_DATA) + "/" + m.file);
        colours.resize(65536);
        demo_resources.colour_map = colours.data();
        EXPECT_TRUE(same_flight(m.mode, 0, 0, 400));
        EXPECT_TRUE(same_flight(m.mode, 32766 - 2 * 150, 37, 300));
        EXPECT_TRUE(same_flight(m.mode, -32490 - 2 * 50, -400, 100));
        EXPECT_TRUE(same_flight(m.mode, -500, 1000, 300));
    }
}

} // namespace

// Imported images: a height map resampled to the wrapping tile, a picture fitted and quantised.
#include "data_set.h"
#include "map.h"
#include "map_steps.h"
#include "picture.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

TEST(import, heightmap_of_another_size_is_stretched_over_the_tile) {
    // 100 x 50: left half 40, right half 200; the lower half 20 higher.
    const std::string path = make_temp_dir() + "/height.png";
    write_png(path, 100, 50, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x < 50 ? 40 : 200) + (y < 25 ? 0 : 20));
        return rgb8{v, v, v};
    });
    data_options options;
    options.heightmap = path;
    const data_set set = make_data_set(options);

    // Away from the steps (and from the edges, which blend with the opposite side).
    const struct {
        int x0, x1, z0, z1, height;
    } regions[] = {{8, 118, 8, 118, 40},
                   {138, 248, 8, 118, 200},
                   {8, 118, 138, 248, 60},
                   {138, 248, 138, 248, 220}};
    for (const auto &r : regions)
        for (int z = r.z0; z <= r.z1; ++z)
            for (int x = r.x0; x <= r.x1; ++x)
                ASSERT_EQ(set.alturas[map_index(x, z)], r.height) << x << "," << z;
    // The step between the halves is resampled, not cut: a value between the two appears.
    const int step = set.alturas[map_index(128, 60)];
    EXPECT_GT(step, 40);
    EXPECT_LT(step, 200);
    // The colour maps follow the imported heights: the low half is not snow, the high half is.
    EXPECT_NE(set.colores_dat[map_index(60, 60)], set.colores_dat[map_index(190, 190)]);
}

// A JPEG of blocks of one colour each (quality 100, no chroma subsampling) decodes to the very
// pixels of the PNG, so both give the same data set.
TEST(import, a_jpeg_heightmap_gives_the_set_of_the_same_png) {
    const std::string dir = make_temp_dir();
    const auto pixel = [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x < 32 ? 40 : 200) + (y < 16 ? 0 : 24));
        return rgb8{v, v, v};
    };
    write_png(dir + "/height.png", 64, 32, pixel);
    write_png(dir + "/height.jpg", 64, 32, pixel);
    data_options png, jpeg;
    png.heightmap = dir + "/height.png";
    jpeg.heightmap = dir + "/height.jpg";
    const data_set from_png = make_data_set(png), from_jpeg = make_data_set(jpeg);
    EXPECT_EQ(from_jpeg.alturas, from_png.alturas);
    EXPECT_EQ(from_jpeg.colores_dat, from_png.colores_dat);
}

struct picture_case {
    const char *name;
    int width, height;
    int left, right;             // columns of the 200-wide picture that the image covers
    const char *format = ".png"; // the fixture's file type
};

void PrintTo(const picture_case &c, std::ostream *out) {
    *out << c.name;
}

class picture_import : public testing::TestWithParam<picture_case> {};

TEST_P(picture_import, keeps_the_colours_and_fits_the_frame) {
    const picture_case &c = GetParam();
    const std::string path = make_temp_dir() + "/picture" + c.format;
    const rgb8 quadrant[4] = {{220, 30, 30}, {30, 200, 60}, {40, 60, 230}, {250, 230, 40}};
    write_png(path, c.width, c.height,
              [&](int x, int y) { return quadrant[(x >= c.width / 2) + 2 * (y >= c.height / 2)]; });
    data_options options;
    options.picture = path;
    const data_set set = make_data_set(options);
    ASSERT_EQ(set.sin_raw.size(), std::size_t(picture_width * picture_height));
    EXPECT_EQ(set.p5[0] + set.p5[1] + set.p5[2], 0) << "entry 0 is the black around the picture";

    const int mid_x = (c.left + c.right) / 2, mid_y = picture_height / 2;
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            const int i = set.sin_raw[y * picture_width + x];
            const int r = set.p5[i * 3], g = set.p5[i * 3 + 1], b = set.p5[i * 3 + 2];
            if (x < c.left || x > c.right) {
                ASSERT_EQ(r + g + b, 0) << "letterbox at " << x << "," << y;
                continue;
            }
            // Skip the resampled seams between quadrants.
            if (std::abs(x - mid_x) < 3 || std::abs(y - mid_y) < 3 || x < c.left + 2 ||
                x > c.right - 2)
                continue;
            const rgb8 want = quadrant[(x > mid_x) + 2 * (y > mid_y)];
            ASSERT_NEAR(r, want.r, 3) << x << "," << y;
            ASSERT_NEAR(g, want.g, 3) << x << "," << y;
            ASSERT_NEAR(b, want.b, 3) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(sizes, picture_import,
                         testing::Values(picture_case{"same_shape_smaller", 40, 30, 0, 199},
                                         picture_case{"narrow_letterboxed", 100, 150, 50, 149},
                                         picture_case{"larger_shrunk", 400, 300, 0, 199},
                                         picture_case{"jpeg", 400, 300, 0, 199, ".jpg"}),
                         [](const auto &info) { return std::string(info.param.name); });

// A colour height map is grey by Rec. 601 luminance: 0.299 red + 0.587 green + 0.114 blue.
TEST(import, a_colour_heightmap_is_read_by_its_luminance) {
    const struct {
        rgb8 colour;
        int height;
    } cases[] = {{{255, 0, 0}, 76},
                 {{0, 255, 0}, 150},
                 {{0, 0, 255}, 29},
                 {{90, 90, 90}, 90},
                 {{200, 100, 50}, 124}};
    const std::string dir = make_temp_dir();
    for (const auto &c : cases) {
        write_png(dir + "/flat.png", 16, 16, [&](int, int) { return c.colour; });
        data_options options;
        options.heightmap = dir + "/flat.png";
        const data_set set = make_data_set(options);
        for (int i = 0; i < map_cells; ++i)
            ASSERT_EQ(set.alturas[i], c.height) << int(c.colour.r) << "," << int(c.colour.g) << ","
                                                << int(c.colour.b) << " at " << i;
    }
}

struct tiling_case {
    const char *name;
    tiling how;
    bool seamless;
};

void PrintTo(const tiling_case &c, std::ostream *out) {
    *out << c.name;
}

class heightmap_tiling : public testing::TestWithParam<tiling_case> {};

// An image that does not tile (heights climbing across it in both directions, with a ripple):
// as it is, the map steps hard where it wraps; mirrored or blended, its opposite edges meet, no
// more apart than cells anywhere inside, nor much steeper than the ground on either side of it.
TEST_P(heightmap_tiling, makes_the_opposite_edges_meet) {
    const tiling_case &c = GetParam();
    const std::string path = make_temp_dir() + "/slope.png";
    write_png(path, 120, 90, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>(20 + x + y + (x / 7 + y / 5) % 3 * 4);
        return rgb8{v, v, v};
    });
    data_options options;
    options.heightmap = path;
    options.tile = c.how;
    const data_set set = make_data_set(options);
    for (const bool across_x : {true, false}) {
        const step_stats inside = steps(set.alturas, across_x, 0, 254);
        const step_stats seam = steps(set.alturas, across_x, 255, 255);
        const double beside = std::max(steps(set.alturas, across_x, 247, 254).mean,
                                       steps(set.alturas, across_x, 0, 7).mean);
        const char *direction = across_x ? "x" : "z";
        if (c.seamless) {
            EXPECT_LE(seam.max, inside.max) << direction;
            EXPECT_LE(seam.mean, beside * 1.5) << direction;
        } else {
            EXPECT_GT(seam.max, inside.max) << direction << ": the fixture has no seam";
        }
    }
    if (c.how == tiling::mirror) {
        // The image beside its reflections: each half of the map mirrors the other.
        for (int z = 0; z < map_side; ++z)
            for (int x = 0; x < map_side; ++x) {
                ASSERT_NEAR(set.alturas[map_index(x, z)], set.alturas[map_index(255 - x, z)], 1)
                    << x << "," << z;
                ASSERT_NEAR(set.alturas[map_index(x, z)], set.alturas[map_index(x, 255 - z)], 1)
                    << x << "," << z;
            }
    }
}

INSTANTIATE_TEST_SUITE_P(ways, heightmap_tiling,
                         testing::Values(tiling_case{"as_it_is", tiling::as_is, false},
                                         tiling_case{"mirror", tiling::mirror, true},
                                         tiling_case{"blend", tiling::blend, true}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace

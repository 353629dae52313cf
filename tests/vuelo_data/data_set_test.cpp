// The generated data set against what the demo's loader and shading rules need of it.
#include "data_set.h"
#include "map.h"
#include "map_steps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// The set is built on the first call and shared by later callers in the process. It is const, so
// no test can change what another one reads.
const data_set &default_set() {
    static const data_set set = make_data_set({});
    return set;
}

// An entry is three consecutive bytes, red, green and blue, from i * 3. The scale brings six-bit
// components to the 8-bit range: 63 * 255 / 63 = 255.
double luminance(const palette_file &p, int i, double scale = 1.0) {
    return (0.299 * p[i * 3] + 0.587 * p[i * 3 + 1] + 0.114 * p[i * 3 + 2]) * scale;
}

// Straight-line distance between two entries in RGB: (0, 0, 0) and (3, 4, 0) are 5 apart. There is
// no scale here, so both entries are compared in the palette's own units.
double distance(const palette_file &p, int i, int j) {
    double sum = 0.0;
    for (int k = 0; k < 3; ++k) {
        const double d = double(p[i * 3 + k]) - p[j * 3 + k];
        sum += d * d;
    }
    return std::sqrt(sum);
}

// Sizes are compared first, so std::equal cannot run past the end of a shorter b. Names are not
// compared.
bool same(const named_file &a, const named_file &b) {
    return a.size == b.size && std::equal(a.data, a.data + a.size, b.data);
}

TEST(data_set, files_have_the_sizes_the_demo_reads) {
    const std::vector<named_file> files = files_of(default_set());
    ASSERT_EQ(files.size(), 8u);
    for (const named_file &f : files) {
        // The length check comes first because size() - 4 would wrap round for a shorter name and
        // make substr throw.
        const bool palette = f.name.size() > 4 &&
                             (f.name.substr(f.name.size() - 4) == ".act" || f.name == "dac.dat");
        // 768 is 256 entries of 3 bytes, 30000 is 200 x 150 pixels of one byte, and 65536 is 256 x
        // 256 cells of one byte.
        const std::size_t expected = palette ? 768 : f.name == "sin.raw" ? 30000 : 65536;
        EXPECT_EQ(f.size, expected) << f.name;
    }
}

TEST(data_set, dac_components_are_six_bit) {
    for (std::uint8_t c : default_set().dac)
        ASSERT_LE(c, 63);
}

TEST(data_set, colour_map_bytes_suit_every_mode) {
    const data_set &set = default_set();
    for (int i = 0; i < map_cells; ++i) {
        const int c = set.colores_dat[i];
        ASSERT_GE(c, 1) << "terrain drawn as sky in mode 1 at cell " << i;
        // Mode 3 at the nearest hit, t = 1.005, adds the most: the result must stay below 256.
        const double t = 1.005;
        // The term taken away is about 23.35 and the cast drops the fraction. So c = 139 gives
        // 255.65, hence 255, and passes, while c = 140 gives 256 and fails.
        const long v = static_cast<long>((c + 140) - t * t * t * 23.0);
        ASSERT_LE(v, 255) << "mode 3 wraps into the sky end of its palette at cell " << i;
        // Mode 2 adds 64 x band 0 ... 3: the byte must stay inside its band, off the sky and off
        // the cube's entry 255.
        ASSERT_GE(set.colores_raw[i], 1) << i;
        // 62 + 3 * 64 = 254 is the highest sum allowed; 63 would reach 255 in the last band.
        ASSERT_LE(set.colores_raw[i], 62) << i;
    }
}

TEST(data_set, cube_colour_stands_out_in_every_palette) {
    const data_set &set = default_set();
    const struct {
        const char *name;
        const palette_file &palette;
        double scale; // to 8-bit
    } palettes[] = {{"dac.dat", set.dac, 255.0 / 63.0},
                    {"p2.act", set.p2, 1.0},
                    {"p4.act", set.p4, 1.0},
                    {"p5.act", set.p5, 1.0}};
    for (const auto &p : palettes) {
        EXPECT_GE(luminance(p.palette, 255, p.scale), 200.0) << p.name;
        EXPECT_GE(luminance(p.palette, 255, p.scale) - luminance(p.palette, 0, p.scale), 60.0)
            << p.name;
    }
}

TEST(data_set, mode3_palette_rises_from_the_sky) {
    // Distance lowers the index, so the far ground must come ever closer to entry 0, the sky.
    const palette_file &p2 = default_set().p2;
    // The loop stops at 254, since entry 255 belongs to the cube and is no part of the ramp.
    for (int i = 1; i < 255; ++i) {
        ASSERT_GE(luminance(p2, i), luminance(p2, i - 1)) << i;
        // The added 1.0 lets the distance shrink by up to one unit between neighbours, where
        // whole-number components do not climb evenly.
        ASSERT_GE(distance(p2, i, 0) + 1.0, distance(p2, i - 1, 0)) << i;
    }
    // The ramp must start without a visible jump: a difference of (2, 2, 2) is 3.46 and passes,
    // (3, 2, 2) is 4.12 and fails.
    EXPECT_LT(distance(p2, 1, 0), 4.0);
}

TEST(data_set, mode2_bands_fade_toward_the_sky) {
    const palette_file &p4 = default_set().p4;
    // k covers the bytes 1 to 62 that the colour map may hold. For k = 10 the entries 10, 74, 138
    // and 202 must each be strictly nearer to entry 0 than the one before.
    for (int k = 1; k <= 62; ++k)
        for (int band = 1; band < 4; ++band)
            ASSERT_LT(distance(p4, band * 64 + k, 0), distance(p4, (band - 1) * 64 + k, 0))
                << "byte " << k << " band " << band;
}

TEST(data_set, same_seed_same_bytes_other_seed_other_landscape) {
    data_options a, b;
    a.seed = b.seed = 12345;
    const data_set first = make_data_set(a), second = make_data_set(b);
    const std::vector<named_file> fa = files_of(first), fb = files_of(second);
    for (std::size_t i = 0; i < fa.size(); ++i)
        EXPECT_TRUE(same(fa[i], fb[i])) << fa[i].name;

    // The next seed up, so that even neighbouring seeds must change more than half of the 65536
    // heights.
    b.seed = 12346;
    const data_set other = make_data_set(b);
    int differing = 0;
    for (int i = 0; i < map_cells; ++i)
        differing += first.alturas[i] != other.alturas[i];
    EXPECT_GT(differing, map_cells / 2);
}

// The web page makes its data sets with generate_data_set, without the image import.
TEST(data_set, generated_without_import_is_the_same_set) {
    data_options options;
    options.seed = 777;
    const data_set made = make_data_set(options), generated = generate_data_set(777);
    const std::vector<named_file> fm = files_of(made), fg = files_of(generated);
    // This must stop the test on a mismatch, as the loop below indexes both lists by the length of
    // the first.
    ASSERT_EQ(fm.size(), fg.size());
    for (std::size_t i = 0; i < fm.size(); ++i)
        EXPECT_TRUE(same(fm[i], fg[i])) << fm[i].name;
}

class generated_landscape : public testing::TestWithParam<std::uint64_t> {
  protected:
    data_set set() const {
        data_options o;
        o.seed = GetParam();
        return make_data_set(o);
    }
};

// The steps from cell 255 back to cell 0 are held against those inside the map. With an inside
// mean of 2 the seam may average up to 3, but its largest step may not exceed the largest inside.
TEST_P(generated_landscape, wraps_without_a_seam) {
    const data_set s = set();
    for (bool across_x : {true, false}) {
        const step_stats inside = steps(s.alturas, across_x, 0, 254);
        const step_stats seam = steps(s.alturas, across_x, 255, 255);
        EXPECT_LE(seam.mean, inside.mean * 1.5) << (across_x ? "x" : "z");
        EXPECT_LE(seam.max, inside.max) << (across_x ? "x" : "z");
    }
}

// Regions above the eye height, four-connected across the wrapping edges.
int peaks_above(const std::vector<std::uint8_t> &h, int level, int &cells) {
    // A flood fill with its own stack. The label doubles as the visited mark: 0 is a cell not yet
    // reached, and cells at or below the level stay 0.
    std::vector<int> label(map_cells, 0);
    int regions = 0;
    cells = 0;
    for (int start = 0; start < map_cells; ++start) {
        if (h[start] <= level || label[start])
            continue;
        ++regions;
        std::vector<int> stack{start};
        label[start] = regions;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++cells;
            const int x = i % map_side, z = i / map_side;
            // At x = 0 the left neighbour is asked for as -1, and at the far edge the right one as
            // 256; map_index has to wrap both, so high ground on both sides of an edge counts as
            // one region.
            for (int n : {map_index(x + 1, z), map_index(x - 1, z), map_index(x, z + 1),
                          map_index(x, z - 1)})
                if (h[n] > level && !label[n]) {
                    // Marked when pushed, not when popped; otherwise a cell with two high
                    // neighbours could be stacked twice and counted twice in cells.
                    label[n] = regions;
                    stack.push_back(n);
                }
        }
    }
    return regions;
}

TEST_P(generated_landscape, has_a_few_peaks_above_the_eye_and_some_sea) {
    const data_set s = set();
    int cells = 0;
    const int regions = peaks_above(s.alturas, 175, cells);
    EXPECT_GE(regions, 2);
    // Integer division: 65536 / 20 = 3276, so at most 3275 cells may rise above 175.
    EXPECT_LT(cells, map_cells / 20) << "a wall of mountains, not a few peaks";
    int sea = 0;
    for (std::uint8_t h : s.alturas)
        sea += h <= sea_level;
    // A cell exactly at sea_level counts as sea. The total must lie between 6554 and 32767 cells.
    EXPECT_GT(sea, map_cells / 10);
    EXPECT_LT(sea, map_cells / 2);
}

INSTANTIATE_TEST_SUITE_P(seeds, generated_landscape, testing::Values(1u, 2u, 3u, 4242u));

} // namespace

// Long flights: 70,000 frames, past the wrap of the flight clock at frame 16,384, of the cube's
// clock at 32,768 and back to where both started. The frames around every wrap are checked
// against the rules of the scene, and the program's peak memory must not grow with the run.
#include "support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>

namespace {

constexpr long soak_frames = 70000;
constexpr long short_run_frames = 1000;

struct frame_window {
    long first, last;
};

std::string frame_list(const std::vector<frame_window> &windows) {
    std::string list;
    for (const auto &w : windows)
        list += (list.empty() ? "" : ",") + std::to_string(w.first) + "-" + std::to_string(w.last);
    return list;
}

// The peak resident size, in KiB, of the largest child this process has waited for: a soak test
// needs a process of its own (as ctest gives it) for its figures to be its own.
long peak_child_rss_kib() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

// The cube is the only thing drawn in colour 255 (neither data set's terrain reaches it in the
// mode flown). It turns about (280, 50) at half scale with corners 34.6 pixels from the centre
// (up to 36.1 once truncated to a pixel), and seen from any side it is at least 40 pixels across,
// however long its rounding has accumulated.
void expect_cube_in_place(const dumped_frame &frame, long n) {
    int left = 320, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (frame.at(x, y) != 255)
                continue;
            const int dx = x - 280, dy = y - 50;
            ASSERT_LE(dx * dx + dy * dy, 37 * 37) << "frame " << n << " at " << x << ", " << y;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    EXPECT_GE(right - left, 38) << "frame " << n;
    EXPECT_GE(bottom - top, 38) << "frame " << n;
}

struct soak_run {
    run_result run;
    long short_peak_kib, long_peak_kib;
};

// A short run first and then the whole soak, with the same options, for the two peaks. Both
// write their frames on the demo's own thread (--jobs 1): with output threads, how many frames
// wait in their queue at once depends on how busy the machine is, and that would move the peak
// by more than any leak the soak looks for.
soak_run fly(const std::string &data, const std::string &keys,
             const std::vector<frame_window> &windows) {
    const auto short_run =
        run_vuelo(data, {"--keys", keys, "--frames", std::to_string(short_run_frames),
                         "--dump-frames", "999-1000", "--dump-raw", "--jobs", "1"});
    EXPECT_EQ(short_run.status, 0) << short_run.err;
    std::filesystem::remove_all(short_run.dump);
    const long short_peak = peak_child_rss_kib();
    auto run = run_vuelo(data, {"--keys", keys, "--frames", std::to_string(soak_frames),
                                "--dump-frames", frame_list(windows), "--dump-raw", "--jobs", "1"});
    EXPECT_EQ(run.status, 0) << run.err;
    return {run, short_peak, peak_child_rss_kib()};
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SANITIZED_BUILD
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SANITIZED_BUILD
#endif

void expect_flat_memory(const soak_run &soak) {
    std::printf("peak RSS: %ld KiB at %ld frames, %ld KiB at %ld frames\n", soak.short_peak_kib,
                short_run_frames, soak.long_peak_kib, soak_frames);
#ifndef SANITIZED_BUILD
    // Even 16 bytes kept a frame would add more than a MiB over the run. (Under the address
    // sanitizer, freed blocks wait in its quarantine, so there the peak says nothing.)
    EXPECT_LE(soak.long_peak_kib, soak.short_peak_kib + 1024);
#endif
}

// On a flat map (all height 0) with colour byte (z + 1) & 127 in every cell of row z (so that the
// cell (255, 255), which the file never fills, has its row's 0 too), flown in mode 1,
// each pixel of the terrain rows 114-199 shows the map row its ray reached. The camera advances
// two rows a frame, so every such pixel goes up by 2 (mod 128), except:
// - in the frame where the flight clock reaches -32,490 (frames 16,523 and 49,291) the 16-bit
//   z of the eye turns negative, truncation starts to round up, and every pixel goes up by 3;
// - while the clock runs from -277 to 0 (frames 32,630-32,768 and 65,398-65,536) each ray's z
//   turns positive in one frame of its own, where its pixel goes up by 1 only.
// The flight clock's wraps (frames 16,384 and 49,152) and the cube clock's (32,768 and 65,536)
// change nothing in this.
TEST(soak, flat_test_map_follows_the_rules_across_every_wrap) {
    bytes colours(65536);
    for (int i = 0; i < 65536; ++i)
        colours[i] = static_cast<std::uint8_t>((i / 256 + 1) & 127);
    const auto data = make_data_dir({{"alturas.dat", bytes(65536, 0)}, {"colores.dat", colours}});
    const std::vector<frame_window> windows = {{1, 2},         {16382, 16386}, {16521, 16525},
                                               {32627, 32771}, {49150, 49154}, {49289, 49293},
                                               {65395, 65539}, {69999, 70000}};
    const auto soak = fly(data, "middot@0", windows);
    ASSERT_EQ(soak.run.status, 0);

    for (const auto &w : windows) {
        std::vector<int> slow_steps(320 * 86, 0); // steps of 1 taken by each terrain pixel
        auto before = read_dump(soak.run, w.first);
        expect_cube_in_place(before, w.first);
        for (long n = w.first + 1; n <= w.last; ++n) {
            const auto after = read_dump(soak.run, n);
            expect_cube_in_place(after, n);
            for (int y = 0; y < 114; ++y)
                for (int x = 0; x < 320; ++x)
                    ASSERT_TRUE(after.at(x, y) == 0 || after.at(x, y) == 255)
                        << "frame " << n << " at " << x << ", " << y;
            const bool turns_negative = n == 16523 || n == 49291;
            const bool turns_positive = (n >= 32630 && n <= 32768) || (n >= 65398 && n <= 65536);
            for (int y = 114; y < 200; ++y) {
                for (int x = 0; x < 320; ++x) {
                    const int step = (after.at(x, y) - before.at(x, y)) & 127;
                    if (turns_positive && step == 1) {
                        ++slow_steps[(y - 114) * 320 + x];
                        continue;
                    }
                    ASSERT_EQ(step, turns_negative ? 3 : 2)
                        << "frame " << n << " at " << x << ", " << y;
                }
            }
            before = after;
        }
        if (w.first < 32630 && w.last > 32768) {
            for (int count : slow_steps)
                ASSERT_EQ(count, 1);
        }
    }
    expect_flat_memory(soak);
    std::filesystem::remove_all(soak.run.dump);
}

// The build's default data set (or the one given in VUELO_SOAK_DATA), flown in mode 2. Whatever
// the height map, rows 114-199 are terrain in every column, and mode 2 never shows terrain as
// colour 0.
TEST(soak, default_data_set_keeps_terrain_below_the_horizon_and_the_cube_in_place) {
    const char *given = std::getenv("VUELO_SOAK_DATA");
    const std::string data = given ? given : VUELO_DEFAULT_DATA;
    const std::vector<frame_window> windows = {{16383, 16385}, {16522, 16524}, {32767, 32769},
                                               {49151, 49153}, {65535, 65537}, {69999, 70000}};
    const auto soak = fly(data, "amp@0", windows);
    ASSERT_EQ(soak.run.status, 0);
    for (const auto &w : windows) {
        for (long n = w.first; n <= w.last; ++n) {
            const auto frame = read_dump(soak.run, n);
            expect_cube_in_place(frame, n);
            for (int y = 114; y < 200; ++y)
                for (int x = 0; x < 320; ++x)
                    ASSERT_NE(frame.at(x, y), 0) << "frame " << n << " at " << x << ", " << y;
        }
    }
    expect_flat_memory(soak);
    std::filesystem::remove_all(soak.run.dump);
}

} // namespace

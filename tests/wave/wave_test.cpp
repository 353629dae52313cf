#include "display/display.h"
#include "resources/resources.h"
#include "support.h"
#include "wave/wave.h"
#include "wave/wave_motion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

const auto files = fixture_files();
const bytes &picture = files.at("sin.raw");

// Where picture row i lands in a frame: the shift that puts its bytes there, or none.
bool row_at(const dumped_frame &frame, int row, int shift) {
    for (int j = 0; j < picture_width; ++j)
        if (frame.at(55 + j + shift, 25 + row) != picture[row * picture_width + j])
            return false;
    return true;
}

TEST(run_wave, first_frame_is_the_picture_unshifted_on_black) {
    // ESC before the start: flight frame 1 reads it, so the wave's first frame is frame 2.
    const auto run = run_vuelo(
        make_data_dir(), {"--keys", "esc@0", "--frames", "2", "--dump-frames", "2", "--dump-raw"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto frame = read_dump(run, 2);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x) {
            const bool inside = x >= 55 && x <= 254 && y >= 25 && y <= 174;
            const int expected = inside ? picture[(y - 25) * 200 + (x - 55)] : 0;
            ASSERT_EQ(frame.at(x, y), expected) << x << ", " << y;
        }
    EXPECT_EQ(frame.dac, dac_of(files.at("p5.act"), 4));
}

TEST(run_wave, a_key_already_waiting_ends_it_before_any_frame) {
    const auto run =
        run_vuelo(make_data_dir(), {"--keys", "esc@0,space@0", "--dump-frames", "1-3"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(frame_dumped(run, 1));
    EXPECT_FALSE(frame_dumped(run, 2));
}

TEST(run_wave, rows_first_shift_in_frame_48_lowest_rows_first) {
    // Wave frame k is frame k + 1 of the run.
    const auto run = run_vuelo(make_data_dir(), {"--keys", "esc@0", "--frames", "49",
                                                 "--dump-frames", "2-49", "--dump-raw"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (int k = 1; k <= 47; ++k) {
        const auto frame = read_dump(run, k + 1);
        for (int row = 0; row < picture_height; ++row)
            ASSERT_TRUE(row_at(frame, row, 0)) << "wave frame " << k << ", row " << row;
    }
    const auto frame48 = read_dump(run, 49);
    EXPECT_TRUE(row_at(frame48, 0, 0));
    EXPECT_TRUE(row_at(frame48, picture_height - 1, 1));
}

TEST(wave_motion, speed_turns_first_in_frame_2002) {
    wave_state wave = wave_start;
    for (int frame = 1; frame <= 2001; ++frame) {
        advance_wave(wave);
        ASSERT_GT(wave.wave_accel, 0) << "frame " << frame;
    }
    EXPECT_GT(wave.wave_speed, 4.0);
    advance_wave(wave);
    EXPECT_LT(wave.wave_accel, 0);
    // The second frame's phase and step: 0.002 degrees and 0.000002.
    wave = wave_start;
    advance_wave(wave);
    EXPECT_EQ(wave.wave_phase, 0.002);
    EXPECT_DOUBLE_EQ(wave.row_phase_step, 0.000002);
}

// A row is shifted the full 20 only at a phase whose sine is exactly +-1, in the scene's degrees
// (pi taken as 3.141592): such rows are noted by frame; rows a hair away, shifted 19, are not.
TEST(wave_motion, rows_shifted_the_full_20_are_noted_by_frame) {
    const double peak = 90.000018723972261, trough = 270.00005617191675;
    ASSERT_EQ(row_shift(peak), 20);
    ASSERT_EQ(row_shift(trough), -20);
    ASSERT_EQ(row_shift(peak + 0.0002), 19);
    // Frame 0: every row at the peak; 1: row 0 at the trough, the rest 120 degrees on a row;
    // 2: a hair off the peak; 3: at the peak but never run through unseen.
    note_wave_state(0, {peak, 0.0, 0.0, 0.0}, true);
    note_wave_state(1, {trough, 0.0, 0.0, 120.0}, true);
    note_wave_state(2, {peak + 0.0002, 0.0, 0.0, 0.0}, true);
    note_wave_state(3, {peak, 0.0, 0.0, 0.0}, false);
    bool left[picture_height], right[picture_height];
    const struct {
        std::size_t first, end;
        bool left_0, right_0, left_1;
    } cases[] = {{0, 1, false, true, false},
                 {1, 2, true, false, false},
                 {2, 4, false, false, false},
                 {0, 4, true, true, false}};
    for (const auto &c : cases) {
        full_shifts(c.first, c.end, left, right);
        EXPECT_EQ(left[0], c.left_0) << c.first << "-" << c.end;
        EXPECT_EQ(right[0], c.right_0) << c.first << "-" << c.end;
        EXPECT_EQ(left[1], c.left_1) << c.first << "-" << c.end;
        EXPECT_EQ(right[picture_height - 1], c.right_0) << c.first << "-" << c.end;
    }
}

TEST(wave_blit, earlier_placements_stay_beside_each_row) {
    std::vector<uint8> frame(64000, 0);
    demo_resources.frame_buffer = frame.data();
    // Phase 90: every row shifted by 20 sin(90 * 3.141592 / 180), reckoned here on the x87 in
    // long double: 3.141592 is short of pi, so the sine is just below 1 and the shift 19.
    const long double pi = 3.141592; // the double, as the program has it
    const double angle = static_cast<double>(90.0L * pi / 180.0L);
    const double sine = static_cast<double>(std::sin(static_cast<long double>(angle)));
    const int shifted = static_cast<int>(20.0L * sine);
    ASSERT_EQ(shifted, 19);
    wave_blit(55, 25, 200, 150, picture.data(), 90.0, 0.0);
    for (int row = 0; row < picture_height; ++row)
        for (int j = 0; j < 200; ++j)
            ASSERT_EQ(frame[(25 + row) * 320 + 55 + j + shifted], picture[row * 200 + j]);
    wave_blit(55, 25, 200, 150, picture.data(), 0.0, 0.0);
    for (int row = 0; row < picture_height; ++row) {
        for (int j = 0; j < 200; ++j)
            ASSERT_EQ(frame[(25 + row) * 320 + 55 + j], picture[row * 200 + j]);
        // Right of the row, the columns only the shifted placement covered keep its pixels.
        for (int j = 200 - shifted; j < 200; ++j)
            ASSERT_EQ(frame[(25 + row) * 320 + 55 + j + shifted], picture[row * 200 + j]);
    }
    demo_resources.frame_buffer = nullptr;
}

TEST(wave_blit, rows_across_the_frames_edges_land_where_put_pixel_puts_each_byte) {
    // One phase turn over the rows, so the shifts run through -19..19 (row 0's is 0): rows inside
    // the frame are copied whole, the rest go byte by byte, wrapping into the row above or below
    // or at 16 bits, or dropped past the frame. Rows touch each edge of the frame's memory: from
    // x = -1 in row 0, up to x = 320 in row 199, in rows -1 and 200.
    const struct {
        int16 x, y;
    } places[] = {{55, 25},  {5, 25},   {115, 25}, {-1, 0},    {121, 199},  {55, -1},
                  {55, 100}, {55, -30}, {-190, 3}, {300, 190}, {32700, 20}, {-32768, 32700}};
    const double step = 360.0 / picture_height;
    // The frame between guard bytes, which no write may reach.
    constexpr std::size_t guard = 1024;
    bytes before(guard + frame_size + guard);
    for (std::size_t i = 0; i < before.size(); ++i)
        before[i] = static_cast<uint8>(i * 7 + i / 320);
    for (const auto &place : places) {
        bytes fast = before, by_pixel = before;
        std::int8_t shifts[picture_height];
        demo_resources.frame_buffer = fast.data() + guard;
        wave_blit(place.x, place.y, picture_width, picture_height, picture.data(), 0.0, step,
                  shifts);
        ASSERT_EQ(shifts[0], 0);
        ASSERT_EQ(*std::min_element(shifts, shifts + picture_height) + 0, -19);
        ASSERT_EQ(*std::max_element(shifts, shifts + picture_height) + 0, 19);
        demo_resources.frame_buffer = by_pixel.data() + guard;
        for (int i = 0; i < picture_height; ++i)
            for (int j = 0; j < picture_width; ++j)
                put_pixel(wrap16(place.x + j + shifts[i]), wrap16(place.y + i),
                          picture[i * picture_width + j]);
        EXPECT_TRUE(fast == by_pixel) << "at (" << place.x << ", " << place.y << ")";
    }
    demo_resources.frame_buffer = nullptr;
}

} // namespace

#include "resources/resources.h"
#include "support.h"
#include "wave/wave.h"

#include <gtest/gtest.h>

#include <cmath>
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

} // namespace

// The wave in the hd view: the picture scaled nearest at its place of the 4:3 picture, each output
// row shifted by the phase at its own place between picture rows, and earlier placements left
// where the later ones do not reach.
#include "wave/wave.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

struct wave_view_test : testing::Test {
    // 1920 x 1080: an original column is 4.5 pixels and a row 5.4; the picture's corner (55, 25)
    // lands at (960 - 105 * 4.5, 25 * 5.4) = (487.5, 135), and it spans 900 x 810 pixels.
    const hd_view view = hd_view_of(1920, 1080);
    std::vector<uint8> picture = std::vector<uint8>(picture_width * picture_height);
    std::vector<uint8> pixels = std::vector<uint8>(std::size_t(1920) * 1080, 0xEE);
    void SetUp() override {
        for (int i = 0; i < picture_height; ++i)
            for (int j = 0; j < picture_width; ++j)
                picture[i * picture_width + j] = static_cast<uint8>((i * 7 + j * 13) % 250);
    }
    uint8 at(int x, int y) const { return pixels[y * view.pitch + x]; }
    // Where a row at this phase (degrees) begins: shifted by 20 sin of it original columns, the
    // degrees taken with 3.141592 as the frame's are. The C library's sine may differ from the
    // correctly rounded one in the last bit, which moves no pixel centre here.
    static double left_at(double phase) {
        return 487.5 + 20 * std::sin(phase * 3.141592 / 180) * 4.5;
    }

    // Row y holds the picture from `left` on (nearest: pixel x shows column (x + 0.5 - left) /
    // 4.5 of picture row (y + 0.5 - 135) / 5.4), and `outside` elsewhere.
    testing::AssertionResult row_is(int y, double left, int outside) const {
        const int i = static_cast<int>((y + 0.5 - 135) / 5.4);
        for (int x = 0; x < 1920; ++x) {
            const double j = (x + 0.5 - left) / 4.5;
            const int expected = j >= 0 && j < picture_width
                                     ? picture[i * picture_width + static_cast<int>(j)]
                                     : outside;
            if (at(x, y) != expected)
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is "
                                                   << int(at(x, y)) << ", not " << expected;
        }
        return testing::AssertionSuccess();
    }
};

TEST_F(wave_view_test, the_first_frame_is_the_picture_scaled_unshifted) {
    wave_view(view, pixels.data(), picture.data(), wave_start);
    for (int y = 0; y < 1080; ++y) {
        if (y < 135 || y >= 945) {
            for (int x = 0; x < 1920; ++x)
                ASSERT_EQ(at(x, y), 0xEE) << x << ", " << y;
            continue;
        }
        ASSERT_TRUE(row_is(y, 487.5, 0xEE)) << y;
    }
}

TEST_F(wave_view_test, each_row_is_shifted_by_the_phase_of_its_own_place) {
    // 10 degrees a picture row from 30: within picture row 0 the six output rows each have a
    // phase of their own, 30 + 10 (y + 0.5 - 135) / 5.4, and shift by 20 sin of it columns.
    const wave_state wave = {30.0, 0.0, 0.0, 10.0};
    wave_view(view, pixels.data(), picture.data(), wave);
    for (int y = 135; y < 945; ++y) {
        ASSERT_TRUE(row_is(y, left_at(30 + 10 * (y + 0.5 - 135) / 5.4), 0xEE)) << y;
    }
}

TEST_F(wave_view_test, what_a_later_placement_does_not_cover_stays) {
    wave_view(view, pixels.data(), picture.data(), {90.0, 0.0, 0.0, 0.0});  // 20 columns right
    wave_view(view, pixels.data(), picture.data(), {-90.0, 0.0, 0.0, 0.0}); // 20 columns left
    const double first_left = left_at(90), second_left = left_at(-90);
    for (int y = 135; y < 945; y += 7) {
        // Left of the second placement nothing was ever drawn; right of it the first one stays.
        const int i = static_cast<int>((y + 0.5 - 135) / 5.4);
        for (int x = 0; x < 1920; ++x) {
            const double second = (x + 0.5 - second_left) / 4.5,
                         first = (x + 0.5 - first_left) / 4.5;
            const int expected = second >= 0 && second < picture_width
                                     ? picture[i * picture_width + static_cast<int>(second)]
                                 : first >= 0 && first < picture_width
                                     ? picture[i * picture_width + static_cast<int>(first)]
                                     : 0xEE;
            ASSERT_EQ(at(x, y), expected) << x << ", " << y;
        }
    }
}

} // namespace

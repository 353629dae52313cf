/*
 * Checks the mode set, screen capture, pixel writes and palette upload by their effects on the
 * emulated machine's memory and DAC. The frame tests share a fixture that points demo_resources at
 * its own block before the test and clears the pointer afterwards, since the block goes away with
 * the fixture. The palette test needs no frame and reads the DAC registers directly.
 */
#include "display/display.h"
#include "pc/machine.h"
#include "pc/pc.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// A frame buffer with a guard zone behind it, to see any write past the 64,000 bytes.
struct guarded_frame : testing::Test {
    // 65,536 bytes take in every 16-bit offset, so a stray write lands in the guard, where it can
    // be seen.
    std::vector<uint8> memory = std::vector<uint8>(65536, 0xEE);
    void SetUp() override {
        demo_resources.frame_buffer = memory.data();
        demo_resources.video_memory = pc_video_memory();
    }
    void TearDown() override { demo_resources.frame_buffer = nullptr; }
    bool guard_intact() const {
        return std::all_of(memory.begin() + 64000, memory.end(), [](uint8 b) { return b == 0xEE; });
    }
};

TEST_F(guarded_frame, mode_set_and_capture_give_an_all_zero_frame) {
    // Neither side starts at zero: the zeros must come from the mode set and reach the frame
    // through the capture.
    std::fill(machine.video_memory, machine.video_memory + 64000, 0x55);
    set_video_mode(0x13);
    capture_screen();
    EXPECT_TRUE(
        std::all_of(memory.begin(), memory.begin() + 64000, [](uint8 b) { return b == 0; }));
    EXPECT_TRUE(guard_intact());
}

TEST_F(guarded_frame, put_pixel_offset_wraps_at_16_bits_and_never_leaves_the_frame) {
    struct {
        int16 x, y;
        // The offset is y * 320 + x modulo 65,536, dropped from 64,000 up: (319, 200) gives
        // 64,319.
        long offset; // -1: dropped
    } cases[] = {
        {0, 0, 0},          {319, 199, 63999}, {-1, 1, 319},  // a negative x reaches the row above
        {0, 200, -1},       {319, 200, -1},    {256, 204, 0}, // 65,536 wraps to 0
        {-32768, 0, 32768}, // a negative offset wraps into the frame
        {0, -1, -1},        // 65,216 after the wrap
        {-320, 200, 63680},
    };
    for (const auto &c : cases) {
        std::fill(memory.begin(), memory.begin() + 64000, 0);
        put_pixel(c.x, c.y, 7);
        const auto written = std::find(memory.begin(), memory.begin() + 64000, 7);
        const long at = written == memory.begin() + 64000 ? -1 : written - memory.begin();
        EXPECT_EQ(at, c.offset) << "put_pixel(" << c.x << ", " << c.y << ")";
    }
    EXPECT_TRUE(guard_intact());
}

TEST(set_palette, divides_unsigned_components_and_the_dac_keeps_six_bits) {
    struct {
        uint8 component;
        int16 divisor;
        uint8 dac;
    } cases[] = {
        {255, 4, 63}, {3, 4, 0}, {4, 4, 1},          {128, 4, 32}, // unsigned: 128 is not -128
        {63, 1, 63},  {0, 1, 0}, {200, 1, 200 & 63},
    };
    for (const auto &c : cases) {
        uint8 table[768];
        std::fill(table, table + 768, c.component);
        // Only the first component of entry 17 is cleared; its second must keep the common value.
        table[3 * 17] = 0; // each entry is uploaded to its own register
        set_palette(table, c.divisor);
        EXPECT_EQ(machine.dac[255][2], c.dac) << int(c.component) << " / " << c.divisor;
        EXPECT_EQ(machine.dac[0][0], c.dac);
        EXPECT_EQ(machine.dac[17][0], 0);
        EXPECT_EQ(machine.dac[17][1], c.dac);
    }
}

} // namespace

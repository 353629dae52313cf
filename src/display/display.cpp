#include "display.h"

#include "pc/pc.h"
#include "resources/resources.h"

#include <cstring>

void set_video_mode(int16 mode) {
    pc_set_video_mode(static_cast<uint16>(mode));
}

void put_pixel(int16 x, int16 y, uint8 colour) {
    // The offset wraps at 16 bits, as it did within the frame's segment. What lands past the
    // frame (row 200, or a wrapped offset) is dropped rather than written beyond the buffer.
    const uint16 offset = static_cast<uint16>(y * screen_width + x);
    if (offset < frame_size)
        demo_resources.frame_buffer[offset] = colour;
}

void mark_pixel(int16 x, int16 y, const pixel_source &source) {
    const uint16 offset = static_cast<uint16>(y * screen_width + x);
    if (pixel_source *sources = pc_pixel_sources(); sources && offset < frame_size)
        sources[offset] = source;
}

// Every frame copies the whole frame buffer, so the screen of a frame nobody sees is never read.
void present_frame() {
    if (!pc_frame_unseen())
        std::memcpy(demo_resources.video_memory, demo_resources.frame_buffer, frame_size);
    pc_frame_presented();
}

void capture_screen() {
    std::memcpy(demo_resources.frame_buffer, demo_resources.video_memory, frame_size);
}

void set_palette(const uint8 *table, int16 divisor) {
    for (int i = 0; i < 256; ++i) {
        const auto component = [&](int k) {
            return static_cast<uint8>(wrap16(static_cast<int16>(table[3 * i + k]) / divisor));
        };
        pc_set_dac_register(static_cast<uint8>(i), component(0), component(1), component(2));
    }
}

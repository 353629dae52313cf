// put_pixel and draw_line with any coordinates, on a frame buffer of exactly 64,000 bytes: the
// address sanitizer reports any write outside it. A pixel that lands is where the 16-bit offset
// says. The lines of an input share a budget of points, so that an input costs well under a
// millisecond; a line longer than what is left is not drawn (the longest, of some 92,000 points,
// are the line tests').
#include "display/display.h"
#include "fuzz_check.h"
#include "resources/resources.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr std::size_t max_lines = 64;
// Enough for one line on the long segments' path (over 2,048 points) or many short ones.
constexpr double point_budget = 4096.0;
constexpr std::size_t record_size = 9; // x1, y1, x2, y2 (16-bit, little end first), colour

int16 int16_at(const std::uint8_t *p) {
    return static_cast<int16>(static_cast<uint16>(p[0] | p[1] << 8));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::vector<uint8> frame(frame_size);
    demo_resources.frame_buffer = frame.data();
    double points_left = point_budget;
    for (std::size_t n = 0; n < max_lines && (n + 1) * record_size <= size; ++n) {
        const std::uint8_t *record = data + n * record_size;
        const int16 x1 = int16_at(record), y1 = int16_at(record + 2);
        const int16 x2 = int16_at(record + 4), y2 = int16_at(record + 6);
        const uint8 colour = record[8];
        // About as many points as draw_line walks: one per unit of length, differences wrapping.
        const double length = std::hypot(wrap16(x1 - x2), wrap16(y1 - y2));
        if (length + 1.0 <= points_left) {
            points_left -= length + 1.0;
            draw_line(x1, y1, x2, y2, colour);
        }

        const uint16 offset = static_cast<uint16>(y2 * 320 + x2);
        std::vector<uint8> before = frame;
        put_pixel(x2, y2, static_cast<uint8>(~colour));
        if (offset < frame_size)
            before[offset] = static_cast<uint8>(~colour);
        check(before == frame);
    }
    demo_resources.frame_buffer = nullptr;
    return 0;
}

#include "display.h"

#include <cmath>

// Segments up to this long (every segment the demo draws) take trunc16_sum_product.
constexpr double short_length = 2048.0;

// The segment is walked by its parameter m in steps of one unit of length, not pixel by pixel,
// so points can repeat and a pixel on the segment can be skipped; the end point is drawn only
// when the last m still lands on it.
void draw_line(int16 x1, int16 y1, int16 x2, int16 y2, uint8 colour, const pixel_source *source) {
    const auto point = [&](int16 x, int16 y) {
        put_pixel(x, y, colour);
        if (source)
            mark_pixel(x, y, *source);
    };
    const double length =
        std::sqrt(std::pow(wrap16(x1 - x2), 2.0) + std::pow(wrap16(y1 - y2), 2.0));
    if (length == 0.0)
        return;
    const double step = store(ext(1.0) / length);
    const int16 dx = wrap16(x2 - x1);
    const int16 dy = wrap16(y2 - y1);
    if (length <= short_length) {
        // While step >= 2^-11, m + step needs at most 64 bits, so the extended sum is exact and
        // storing it is a plain double addition. The first point, at m = 0, is the start.
        point(x1, y1);
        for (double m = step; m <= 1.0; m += step)
            point(trunc16_sum_product(x1, dx, m), trunc16_sum_product(y1, dy, m));
        return;
    }
    for (double m = 0.0; m <= 1.0; m = store(ext(m) + step))
        point(trunc16(ext(x1) + ext(dx) * m), trunc16(ext(y1) + ext(dy) * m));
}

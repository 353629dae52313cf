#include "display.h"

#include <cmath>
#include <cstdint>

// Segments up to this long (every segment the demo draws) take the integer walk below.
constexpr double short_length = 2048.0;

namespace {

// A point's coordinate on a segment up to short_length long, trunc16(ext(a) + ext(d) * m), in
// integers. There |d| <= 2048 and 2^-11 <= step <= 1, so every m of the walk (a double with
// step <= m <= 1, whose last bit is no finer than step's) is M 2^-63 with M <= 2^63. ext(d) * m is
// exact (12 bits times 53 fit in 64), so the point truncates V = a + d m rounded once to 64 bits,
// where N = V 2^63 = a 2^63 + d M exactly and |V| < 2^15 + 2^11. Let |N| = I 2^63 + F with
// 0 <= F < 2^63: |N| has 63 + bitlength(I) bits and rounds to a multiple of 2^(bitlength(I) - 1)
// (exact for I < 2), of which (I + 1) 2^63 is an even one, so the rounded |V| truncates to I, or
// to I + 1 where |N| lies at most half that spacing below (I + 1) 2^63 (a tie goes up, to the
// even one): where F + h >= 2^63, h = 2^(bitlength(I) - 2) for I >= 2, else 0. Rounding and
// truncation are symmetric about 0, so N's sign goes on.
int16 exact_short_coordinate(__int128 scaled) {
    const bool negative = scaled < 0;
    const auto magnitude = static_cast<unsigned __int128>(negative ? -scaled : scaled);
    const auto whole = static_cast<std::uint64_t>(magnitude >> 63);
    const std::uint64_t fraction = static_cast<std::uint64_t>(magnitude) << 1 >> 1;
    const std::uint64_t half_spacing = (std::uint64_t{1} << (63 - __builtin_clzll(whole | 1))) >> 1;
    const std::uint64_t truncated = whole + ((fraction + half_spacing) >> 63);
    return wrap16(negative ? -static_cast<long>(truncated) : static_cast<long>(truncated));
}

// The same, first without the rounding: I < 2^16, so h <= 2^14, and an N more than 2^14 from a
// multiple of 2^63 truncates as V itself does, to floor(V), or floor(V) + 1 below 0.
int16 short_coordinate(__int128 scaled) {
    constexpr std::uint64_t near = std::uint64_t{1} << 14, one = std::uint64_t{1} << 63;
    const std::uint64_t fraction = static_cast<std::uint64_t>(scaled) << 1 >> 1; // N mod 2^63
    if (fraction - (near + 1) < one - 2 * near - 1)
        return wrap16(static_cast<long>(scaled >> 63) + (scaled < 0));
    return exact_short_coordinate(scaled);
}

} // namespace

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
        const __int128 x_scaled = static_cast<__int128>(x1) * (__int128{1} << 63);
        const __int128 y_scaled = static_cast<__int128>(y1) * (__int128{1} << 63);
        // While step >= 2^-11, m + step needs at most 64 bits, so the extended sum is exact and
        // storing it is a plain double addition. The first point, at m = 0, is the start.
        point(x1, y1);
        for (double m = step; m <= 1.0; m += step) {
            const auto m_scaled = static_cast<std::uint64_t>(m * 0x1p63); // M above, exactly
            point(short_coordinate(x_scaled + static_cast<__int128>(dx) * m_scaled),
                  short_coordinate(y_scaled + static_cast<__int128>(dy) * m_scaled));
        }
        return;
    }
    for (double m = 0.0; m <= 1.0; m = store(ext(m) + step))
        point(trunc16(ext(x1) + ext(dx) * m), trunc16(ext(y1) + ext(dy) * m));
}

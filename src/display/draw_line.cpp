#include "display.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using u128 = unsigned __int128;

// Segments up to this long (every segment the demo draws) take the integer path below.
constexpr double short_length = 2048.0;

// trunc(a + d * m) with the low 16 bits kept, as the FPU evaluates it, for |d| <= 2048 and
// 2^-11 <= m <= 1: d times m's 53-bit significand needs at most 64 bits, so the extended product
// is exact, and only the sum with a rounds (to 64 bits, ties to even), here in 128-bit integers.
int16 point(int16 a, int16 d, double m) {
    std::uint64_t bits;
    std::memcpy(&bits, &m, sizeof bits);
    constexpr std::uint64_t hidden_bit = std::uint64_t{1} << 52;
    const auto significand = static_cast<std::int64_t>((bits & (hidden_bit - 1)) | hidden_bit);
    const int scale = 1075 - static_cast<int>(bits >> 52 & 0x7ff); // m = significand / 2^scale
    const __int128 sum =
        static_cast<__int128>(a) * (__int128{1} << scale) + static_cast<__int128>(d) * significand;
    const bool negative = sum < 0;
    u128 magnitude = negative ? -static_cast<u128>(sum) : static_cast<u128>(sum);
    const auto high = static_cast<std::uint64_t>(magnitude >> 64);
    const int length = high ? 128 - __builtin_clzll(high)
                            : 64 - __builtin_clzll(static_cast<std::uint64_t>(magnitude) | 1);
    if (length > 64) {
        const int cut = length - 64;
        const u128 rest = magnitude & ((u128{1} << cut) - 1);
        const u128 half = u128{1} << (cut - 1);
        magnitude >>= cut;
        if (rest > half || (rest == half && (magnitude & 1)))
            ++magnitude;
        magnitude <<= cut;
    }
    const auto whole = static_cast<std::uint64_t>(magnitude >> scale);
    return static_cast<int16>(static_cast<uint16>(negative ? 0 - whole : whole));
}

} // namespace

// The segment is walked by its parameter m in steps of one unit of length, not pixel by pixel,
// so points can repeat and a pixel on the segment can be skipped; the end point is drawn only
// when the last m still lands on it.
void draw_line(int16 x1, int16 y1, int16 x2, int16 y2, uint8 colour) {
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
        put_pixel(x1, y1, colour);
        for (double m = step; m <= 1.0; m += step)
            put_pixel(point(x1, dx, m), point(y1, dy, m), colour);
        return;
    }
    for (double m = 0.0; m <= 1.0; m = store(ext(m) + step))
        put_pixel(trunc16(ext(x1) + ext(dx) * m), trunc16(ext(y1) + ext(dy) * m), colour);
}

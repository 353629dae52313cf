// The arithmetic of the demo, in one place.
//
// The original ran on a 16-bit machine with an x87 FPU: integers are 16 bits with two's-complement
// wrap-around, real values are stored as doubles, and every expression is evaluated on the x87
// stack in extended precision (64-bit significand) before its result is stored or truncated.
// Frames only come out pixel-exact when every step follows these rules, so the scene code spells
// each rounding point with the helpers below.
//
// The extended format is computed here with integer arithmetic, so every CPU and compiler gives
// the same bits as the FPU did (ARM and WebAssembly have no 80-bit type). Round to nearest even
// throughout. The exponent is an int: results past the FPU's top (2^16384) become infinite as
// there, but results below its smallest normal (2^-16382), where the FPU would go subnormal, keep
// their full significand. Every value of the demo is a double or a few operations away from
// doubles, so its exponent stays within a few thousand of 0, far from either end.
#pragma once

#include <cstdint>
#include <cstring>

using int16 = std::int16_t;
using uint16 = std::uint16_t;
using uint8 = std::uint8_t;

// An x87 register: the value (-1)^neg * mant * 2^(exp - 63), with mant's top bit set, or zero
// (mant 0), or an infinity or NaN (exp == extended_special, mant 2^63 for infinity).
struct extended {
    std::uint64_t mant;
    std::int32_t exp;
    bool neg;

    extended() = default;
    constexpr extended(std::uint64_t mant, std::int32_t exp, bool neg)
        : mant(mant), exp(exp), neg(neg) {}
    // Implicit, as the FPU widens every double operand it loads.
    extended(double v);
};

constexpr std::int32_t extended_special = 16384;

namespace numeric_detail {

using u128 = unsigned __int128;
constexpr std::uint64_t top_bit = std::uint64_t{1} << 63;

inline int leading_zeros(u128 v) {
    const auto hi = static_cast<std::uint64_t>(v >> 64);
    return hi ? __builtin_clzll(hi) : 64 + __builtin_clzll(static_cast<std::uint64_t>(v));
}

// Rounds m * 2^(exp - 127), m's top bit set, to 64 bits. Branch-free but for the rare carry
// out of the significand: the round-up bit is as good as random.
inline extended round_to_extended(bool neg, u128 m, std::int32_t exp) {
    std::uint64_t hi = static_cast<std::uint64_t>(m >> 64);
    const auto lo = static_cast<std::uint64_t>(m);
    hi += (lo > top_bit) | ((lo == top_bit) & hi);
    if (hi == 0) {
        hi = top_bit;
        ++exp;
    }
    if (exp >= extended_special)
        hi = top_bit, exp = extended_special;
    return {hi, exp, neg};
}

// Off the inline paths: zeros, the infinities and NaNs, which the demo never makes, and the
// general division, which no per-pixel expression needs.
extended add_rare(extended a, extended b);
extended multiply_rare(extended a, extended b);
extended divide_special(extended a, extended b);
extended divide_general(extended a, extended b);

} // namespace numeric_detail

// Widens a double as the FPU loads it. Constants such as 0.005 or 3.141592 were stored as
// doubles, so they must be widened from the double, never written more precisely.
inline extended ext(double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    const bool neg = bits >> 63;
    const auto biased = static_cast<std::int32_t>((bits >> 52) & 0x7ff);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0x7ff) // infinity, or a NaN made quiet as the FPU loads it
        return {fraction ? fraction << 11 | std::uint64_t{3} << 62 : numeric_detail::top_bit,
                extended_special, neg};
    if (biased == 0) {
        if (fraction == 0)
            return {0, 0, neg};
        const int shift = __builtin_clzll(fraction); // subnormal doubles are normal here
        return {fraction << shift, -1011 - shift, neg};
    }
    return {(fraction | std::uint64_t{1} << 52) << 11, biased - 1023, neg};
}

inline extended::extended(double v) : extended(ext(v)) {}

inline extended operator-(extended a) {
    a.neg = !a.neg;
    return a;
}

// Forced inline: the compilers judge it too big, yet it is most of a ray sample's work and the
// constants and the operands' shapes fold once it sits in its caller.
[[gnu::always_inline]] inline extended operator+(extended a, extended b) {
    using namespace numeric_detail;
    if ((a.exp == extended_special) | (b.exp == extended_special) | (a.mant == 0) | (b.mant == 0))
        return add_rare(a, b);
    // Order by magnitude without a branch: which operand is larger is as good as random.
    const bool swap = (a.exp < b.exp) | ((a.exp == b.exp) & (a.mant < b.mant));
    const extended larger = swap ? b : a;
    const extended smaller = swap ? a : b;
    // The larger significand at bits 63..126 leaves a bit for the carry and 63 below for the
    // smaller one. Bits shifted out past those are jammed into the lowest bit: with the larger's
    // low bits all zero that keeps the sum on the right side of every rounding boundary.
    const u128 big = static_cast<u128>(larger.mant) << 63;
    const auto shift = static_cast<std::uint32_t>(larger.exp - smaller.exp);
    u128 small;
    if (shift < 64) {
        // (mant << 63) >> shift in 64-bit halves: no case for shifts of a word or more.
        small = static_cast<u128>((smaller.mant >> 1) >> shift) << 64 |
                static_cast<std::uint64_t>(smaller.mant << (63 - shift));
    } else if (shift < 127) {
        const u128 full = static_cast<u128>(smaller.mant) << 63;
        small = (full >> shift) | ((full << (128 - shift)) != 0);
    } else {
        small = 1;
    }
    const u128 negate = -static_cast<u128>(larger.neg != smaller.neg);
    const u128 sum = big + ((small ^ negate) - negate);
    if (sum == 0)
        return {0, 0, false};
    const int zeros = leading_zeros(sum);
    return round_to_extended(larger.neg, sum << zeros, larger.exp + 1 - zeros);
}

inline extended operator-(extended a, extended b) {
    return a + -b;
}

inline extended operator*(extended a, extended b) {
    using namespace numeric_detail;
    const bool neg = a.neg != b.neg;
    if ((a.exp == extended_special) | (b.exp == extended_special) | (a.mant == 0) | (b.mant == 0))
        return multiply_rare(a, b);
    const u128 product = static_cast<u128>(a.mant) * b.mant;
    const auto top = static_cast<std::int32_t>(product >> 127);
    return round_to_extended(neg, product << (1 - top), a.exp + b.exp + top);
}

inline extended operator/(extended a, extended b) {
    using namespace numeric_detail;
    if (a.exp == extended_special || b.exp == extended_special || b.mant == 0)
        return divide_special(a, b);
    // Halving (the cube's projection) is exact and needs no division.
    if (b.mant == top_bit && a.mant != 0)
        return round_to_extended(a.neg != b.neg, static_cast<u128>(a.mant) << 64, a.exp - b.exp);
    return divide_general(a, b);
}

// Storing an extended result into a double rounds it once more, to 53 bits (round to nearest
// even); with the rounding of the extended operation itself this is the FPU's double rounding.
inline double store(extended v) {
    std::uint64_t bits = static_cast<std::uint64_t>(v.neg) << 63;
    if (v.exp == extended_special) {
        bits |= std::uint64_t{0x7ff} << 52 | (v.mant << 1 >> 12);
    } else if (v.mant != 0) {
        std::int32_t exp = v.exp;
        // Below 2^-1022 the double is subnormal and keeps fewer bits.
        const int drop = exp >= -1022 ? 11 : 11 + (-1022 - exp);
        std::uint64_t kept = 0, rest = 0;
        if (drop < 64) {
            kept = v.mant >> drop;
            rest = v.mant << (64 - drop);
        } else if (drop == 64) {
            rest = v.mant;
        }
        const std::uint64_t half = numeric_detail::top_bit;
        if (rest > half || (rest == half && (kept & 1)))
            ++kept;
        if (exp >= -1022) {
            if (kept >> 53) {
                kept >>= 1;
                ++exp;
            }
            if (exp > 1023)
                bits |= std::uint64_t{0x7ff} << 52;
            else
                bits |= static_cast<std::uint64_t>(exp + 1023) << 52 |
                        (kept & ((std::uint64_t{1} << 52) - 1));
        } else {
            bits |= kept; // a carry into bit 52 makes it the smallest normal, as it should
        }
    }
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// 16-bit wrap-around of an integer result.
constexpr int16 wrap16(long v) {
    return static_cast<int16>(static_cast<uint16>(v));
}

// Real to integer: truncate toward zero into a 64-bit integer and keep its low 16 bits. A value
// outside the 64-bit range (or NaN) gives the FPU's integer indefinite, 0x8000000000000000, whose
// low 16 bits are 0; so does -2^63 itself.
inline int16 trunc16(extended v) {
    if (v.mant == 0 || v.exp < 0 || v.exp >= 63)
        return 0;
    const auto low = static_cast<uint16>(v.mant >> (63 - v.exp));
    return static_cast<int16>(v.neg ? static_cast<uint16>(0u - low) : low);
}

// Correctly rounded sine and cosine (radians) of any double: the same result on every CPU,
// unlike the C library's.
double exact_sin(double x);
double exact_cos(double x);

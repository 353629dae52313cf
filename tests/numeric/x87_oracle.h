// The x87 itself, through long double on x86-64, as the reference for the software extended type.
#pragma once

#include "numeric.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the oracle needs the x87 80-bit long double");

inline long double to_x87(extended v) {
    if (v.exp == extended_special) {
        const long double special = v.mant == numeric_detail::top_bit
                                        ? std::numeric_limits<long double>::infinity()
                                        : std::numeric_limits<long double>::quiet_NaN();
        return v.neg ? -special : special;
    }
    const long double magnitude = std::ldexp(static_cast<long double>(v.mant), v.exp - 63);
    return v.neg ? -magnitude : magnitude;
}

// The register's bits as they are: significand, then sign and biased exponent.
inline extended from_x87(long double v) {
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, &v, sizeof v);
    std::uint64_t mant;
    std::uint16_t sign_exp;
    std::memcpy(&mant, bytes, 8);
    std::memcpy(&sign_exp, bytes + 8, 2);
    const int biased = sign_exp & 0x7fff;
    const bool neg = sign_exp >> 15;
    if (biased == 0x7fff)
        return {mant, extended_special, neg};
    if (mant == 0)
        return {0, 0, neg};
    return {mant, biased - 16383, neg};
}

// Equal as registers: same sign, and the same number, or both zero, or both NaN.
inline bool same(extended a, extended b) {
    const bool a_nan = a.exp == extended_special && a.mant != numeric_detail::top_bit;
    const bool b_nan = b.exp == extended_special && b.mant != numeric_detail::top_bit;
    if (a_nan || b_nan)
        return a_nan && b_nan;
    if (a.neg != b.neg || a.mant != b.mant)
        return false;
    return a.mant == 0 || a.exp == b.exp;
}

inline bool same_double(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

// The truncation the FPU's fistp performs, with the integer indefinite outside the 64-bit range.
inline int16 x87_trunc16(long double v) {
    if (!(v > -0x1p63L && v < 0x1p63L))
        return 0;
    return wrap16(static_cast<long>(static_cast<std::int64_t>(v)));
}

inline std::ostream &operator<<(std::ostream &out, extended v) {
    return out << (v.neg ? "-" : "+") << "0x" << std::hex << v.mant << std::dec << "p" << v.exp;
}

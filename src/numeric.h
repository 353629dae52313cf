// The arithmetic of the demo, in one place.
//
// The original ran on a 16-bit machine with an x87 FPU: integers are 16 bits with two's-complement
// wrap-around, real values are stored as doubles, and every expression is evaluated on the x87
// stack in extended precision (64-bit significand) before its result is stored or truncated.
// Frames only come out pixel-exact when every step follows these rules, so the scene code spells
// each rounding point with the helpers below.
#pragma once

#include <cstdint>
#include <limits>

using int16 = std::int16_t;
using uint16 = std::uint16_t;
using uint8 = std::uint8_t;

// An x87 register. On x86-64 Linux, long double is the 80-bit format with the FPU left at
// extended precision, which is exactly what the original computed in.
using extended = long double;
static_assert(std::numeric_limits<extended>::digits == 64,
              "the exact frames need the x87 80-bit format for long double");

// Widens a double constant as the FPU loads it from memory. Constants such as 0.005 or 3.141592
// were stored as doubles, so they must be widened from the double, never written as long double
// literals (0.005L is a different, more precise number).
constexpr extended ext(double v) {
    return v;
}

// Storing an extended result into a double variable rounds it (round to nearest even). Together
// with the rounding of the extended operation itself this is a double rounding, as on the FPU.
constexpr double store(extended v) {
    return static_cast<double>(v);
}

// 16-bit wrap-around of an integer result.
constexpr int16 wrap16(long v) {
    return static_cast<int16>(static_cast<uint16>(v));
}

// Real to integer: truncate toward zero into a 64-bit integer and keep its low 16 bits. A value
// outside the 64-bit range (or NaN) gives the FPU's integer indefinite, 0x8000000000000000, whose
// low 16 bits are 0.
constexpr int16 trunc16(extended v) {
    if (!(v > -0x1p63L && v < 0x1p63L))
        return 0;
    return wrap16(static_cast<long>(static_cast<std::int64_t>(v)));
}

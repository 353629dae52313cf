// The extended operations that the inline paths of numeric.h hand over: zeros, the general
// division and the infinities and NaNs (which no frame ever holds, but which follow the FPU's
// rules).
#include "numeric.h"

namespace numeric_detail {

namespace {

// What the FPU gives for an invalid operation: the negative quiet NaN "real indefinite".
constexpr extended indefinite = {std::uint64_t{3} << 62, extended_special, true};

bool is_nan(extended v) {
    return v.exp == extended_special && v.mant != top_bit;
}

bool is_infinite(extended v) {
    return v.exp == extended_special && v.mant == top_bit;
}

// With two NaNs the one with the larger significand wins, made quiet.
extended propagate_nan(extended a, extended b) {
    extended nan = !is_nan(b) || (is_nan(a) && a.mant >= b.mant) ? a : b;
    nan.mant |= std::uint64_t{1} << 62;
    return nan;
}

} // namespace

extended add_rare(extended a, extended b) {
    if (is_nan(a) || is_nan(b))
        return propagate_nan(a, b);
    if (is_infinite(a) || is_infinite(b)) {
        if (is_infinite(a) && is_infinite(b) && a.neg != b.neg)
            return indefinite;
        return is_infinite(a) ? a : b;
    }
    // A zero: x + 0 is x, and 0 + 0 is -0 only when both are.
    if (b.mant == 0)
        return a.mant ? a : extended{0, 0, a.neg && b.neg};
    return b;
}

extended multiply_rare(extended a, extended b) {
    if (is_nan(a) || is_nan(b))
        return propagate_nan(a, b);
    const bool neg = a.neg != b.neg;
    if (is_infinite(a) || is_infinite(b))
        return a.mant == 0 || b.mant == 0 ? indefinite : extended{top_bit, extended_special, neg};
    return {0, 0, neg};
}

extended divide_special(extended a, extended b) {
    if (is_nan(a) || is_nan(b))
        return propagate_nan(a, b);
    const bool neg = a.neg != b.neg;
    if (is_infinite(a))
        return is_infinite(b) ? indefinite : extended{top_bit, extended_special, neg};
    if (is_infinite(b))
        return {0, 0, neg};
    // b is zero.
    return a.mant == 0 ? indefinite : extended{top_bit, extended_special, neg};
}

// A 64-bit quotient of the significands with its remainder decides the rounding exactly.
extended divide_general(extended a, extended b) {
    const bool neg = a.neg != b.neg;
    if (a.mant == 0)
        return {0, 0, neg};
    const bool shifted = a.mant < b.mant;
    const u128 dividend = static_cast<u128>(a.mant) << (shifted ? 64 : 63);
    auto quotient = static_cast<std::uint64_t>(dividend / b.mant);
    const auto remainder =
        static_cast<std::uint64_t>(dividend - static_cast<u128>(quotient) * b.mant);
    std::int32_t exp = a.exp - b.exp - shifted;
    if (remainder > b.mant - remainder || (remainder == b.mant - remainder && (quotient & 1))) {
        if (++quotient == 0) {
            quotient = top_bit;
            ++exp;
        }
    }
    return round_to_extended(neg, static_cast<u128>(quotient) << 64, exp);
}

} // namespace numeric_detail

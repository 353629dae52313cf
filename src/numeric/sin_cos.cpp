// Correctly rounded sine and cosine from integer fixed-point arithmetic alone, so every CPU and
// C library gives the same doubles.
//
// x is reduced to r = x - q pi/2, |r| <= pi/4, with a product by enough bits of 2/pi for any
// double (the closest a double comes to a multiple of pi/2 is about 2^-61). The series of sin r
// and cos r are summed in 64-bit fixed point with a proven error bound; when the double nearest
// the result is not decided by that bound (under 2% of arguments), the reduction and the
// series are repeated in 192-bit fixed point, far more than the hardest-to-round doubles known
// from exhaustive searches need.
#include "numeric/sin_cos.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using u64 = std::uint64_t;
using u128 = unsigned __int128;

// A fixed-point fraction in [0, 1) of N words, the most significant first.
template <int N> using fixed = std::array<u64, N>;

// The bits of 2/pi, enough for the largest double plus the precise reduction's window.
constexpr u64 two_over_pi[24] = {
    0xa2f9836e4e441529, 0xfc2757d1f534ddc0, 0xdb6295993c439041, 0xfe5163abdebbc561,
    0xb7246e3a424dd2e0, 0x06492eea09d1921c, 0xfe1deb1cb129a73e, 0xe88235f52ebb4484,
    0xe99c7026b45f7e41, 0x3991d639835339f4, 0x9c845f8bbdf9283b, 0x1ff897ffde05980f,
    0xef2f118b5a0a6d1f, 0x6d367ecf27cb09b7, 0x4f463f669e5fea2d, 0x7527bac7ebe5f17b,
    0x3d0739f78a5292ea, 0x6bfb5fb11f8d5d08, 0x56033046fc7b6bab, 0xf0cfbc209af4361d,
    0xa9e391615ee61b08, 0x6599855f14a06840, 0x8dffd8804d732731, 0x06061556ca73a8c9,
};
constexpr fixed<4> pi_over_4 = {0xc90fdaa22168c234, 0xc4c6628b80dc1cd1, 0x29024e088a67cc74,
                                0x020bbea63b139b22};

template <int N>
constexpr std::array<u64, 2 * N> multiply_full(const fixed<N> &a, const fixed<N> &b) {
    std::array<u64, 2 * N> p{};
    for (int i = N - 1; i >= 0; --i) {
        u64 carry = 0;
        for (int j = N - 1; j >= 0; --j) {
            const u128 t = static_cast<u128>(a[i]) * b[j] + p[i + j + 1] + carry;
            p[i + j + 1] = static_cast<u64>(t);
            carry = static_cast<u64>(t >> 64);
        }
        p[i] = carry;
    }
    return p;
}

// a * b truncated to N words: an error below one unit of the last word.
template <int N> constexpr fixed<N> multiply(const fixed<N> &a, const fixed<N> &b) {
    const auto p = multiply_full<N>(a, b);
    fixed<N> r{};
    for (int i = 0; i < N; ++i)
        r[i] = p[i];
    return r;
}

template <int N> constexpr fixed<N> subtract(const fixed<N> &a, const fixed<N> &b) {
    fixed<N> r{};
    u64 borrow = 0;
    for (int i = N - 1; i >= 0; --i) {
        r[i] = a[i] - b[i] - borrow;
        borrow = (a[i] < b[i]) || (a[i] == b[i] && borrow);
    }
    return r;
}

template <int N> constexpr bool is_zero(const fixed<N> &a) {
    for (u64 w : a)
        if (w)
            return false;
    return true;
}

// The bits of a number of words (the most significant first) from bit `from` down, shifted up
// so that bit lands at the top of word 0; bits past the end are 0.
template <int N, int M> fixed<N> bits_from(const std::array<u64, M> &a, long from) {
    fixed<N> r{};
    const long word = from / 64, offset = from % 64;
    for (int i = 0; i < N; ++i) {
        const long w = word + i;
        const u64 hi = w < M ? a[w] : 0, lo = w + 1 < M ? a[w + 1] : 0;
        r[i] = offset ? hi << offset | lo >> (64 - offset) : hi;
    }
    return r;
}

template <int N> fixed<N> shift_right(const fixed<N> &a, long bits) {
    fixed<N> r{};
    const long word = bits / 64, offset = bits % 64;
    for (long i = N - 1; i >= word; --i) {
        const u64 hi = a[i - word], lo = i - word - 1 >= 0 ? a[i - word - 1] : 0;
        r[i] = offset ? hi >> offset | lo << (64 - offset) : hi;
    }
    return r;
}

template <int N> long leading_zeros(const fixed<N> &a) {
    for (int i = 0; i < N; ++i)
        if (a[i])
            return 64L * i + __builtin_clzll(a[i]);
    return 64L * N;
}

// 1/2!, 1/3!, ... 1/(count + 1)!, each within two units of the last word.
template <int N, int count> constexpr std::array<fixed<N>, count> inverse_factorials() {
    std::array<fixed<N>, count> f{};
    fixed<N> x{};
    x[0] = u64{1} << 63;
    for (int n = 2; n < count + 2; ++n) {
        if (n > 2) {
            u64 rem = 0;
            for (int i = 0; i < N; ++i) {
                const u128 cur = static_cast<u128>(rem) << 64 | x[i];
                x[i] = static_cast<u64>(cur / n);
                rem = static_cast<u64>(cur % n);
            }
        }
        f[n - 2] = x;
    }
    return f;
}

// How many series terms make the truncation of the series far below a unit of the last word:
// 9 for 64 bits (the next term is below 2^-68), 21 for 192 bits (below 2^-195).
template <int N> constexpr int series_terms = N == 1 ? 9 : 21;

template <int N> struct series {
    static constexpr auto factorials = inverse_factorials<N, 2 * series_terms<N>>();
    // z (c[first] - z (c[first + 2] - z (...))), the series of 1 - sin r / r (first 1/3!) or of
    // 1 - cos r (first 1/2!) in z = r^2.
    static fixed<N> sum(const fixed<N> &z, int first) {
        fixed<N> acc = factorials[first + 2 * (series_terms<N> - 1)];
#pragma GCC unroll 32
        for (int k = series_terms<N> - 2; k >= 0; --k)
            acc = subtract<N>(factorials[first + 2 * k], multiply<N>(z, acc));
        return multiply<N>(z, acc);
    }
};

// The reduced argument: x = (4k + quadrant) pi/2 + r, |r| = magnitude * 2^-scale with magnitude
// a normalized N-word fraction (top bit set), or r = x itself when |x| <= pi/4.
template <int N> struct reduced {
    unsigned quadrant;
    bool x_negative, r_negative;
    fixed<N> magnitude;
    long scale;
    bool exact; // false when the known bits of the fraction fall short of N words past its zeros
};

// Below this, r = x. It is the double just under pi/4.
constexpr double quarter_pi_below = 0x1.921fb54442d18p-1;

// The bits of 2/pi from bit `from` on (bit 1 is its first, 2^-1), as `count` words; bits
// before the first are 0.
template <int count> fixed<count> two_over_pi_from(long from) {
    // One word of zeros ahead of the table serves the arguments below 2, whose windows start
    // before 2^-1.
    const long start = from - 1 + 64;
    const long word = start / 64, offset = start % 64;
    const auto at = [](long w) { return w == 0 ? 0 : two_over_pi[w - 1]; };
    fixed<count> r{};
    for (int i = 0; i < count; ++i)
        r[i] = at(word + i) << offset | (at(word + i + 1) >> 1) >> (63 - offset);
    return r;
}

// Payne-Hanek: x 2/pi mod 4 from the window of 2/pi that starts at the bit worth 2 after the
// product with x's significand (earlier bits only add multiples of 4), then r = f pi/2 with f
// the fraction to the nearest whole number.
template <int N, int window> reduced<N> reduce(double x) {
    u64 bits;
    std::memcpy(&bits, &x, sizeof bits);
    const bool negative = bits >> 63;
    const int biased = static_cast<int>(bits >> 52 & 0x7ff);
    u64 m = bits & ((u64{1} << 52) - 1);
    if (std::fabs(x) <= quarter_pi_below) {
        // |x| = m 2^e, normalized into the top of a word: subnormals too.
        const int e = biased ? biased - 1075 : -1074;
        if (biased)
            m |= u64{1} << 52;
        const int zeros = __builtin_clzll(m);
        fixed<N> magnitude{};
        magnitude[0] = m << zeros;
        return {0, negative, false, magnitude, zeros - 64L - e, true};
    }
    m |= u64{1} << 52;
    const int e = biased - 1075; // x = m 2^e
    const auto g = two_over_pi_from<window>(e - 1);
    // m g, most significant word first, has its binary point two bits below the top of word 1;
    // word 0 only holds multiples of 4.
    std::array<u64, window + 1> product{};
    u64 carry = 0;
    for (int i = window - 1; i >= 0; --i) {
        const u128 t = static_cast<u128>(m) * g[i] + carry;
        product[i + 1] = static_cast<u64>(t);
        carry = static_cast<u64>(t >> 64);
    }
    const unsigned whole = product[1] >> 62;
    fixed<window> fraction{};
    for (int i = 0; i < window; ++i)
        fraction[i] = product[i + 1] << 2 | (i + 2 <= window ? product[i + 2] >> 62 : 0);
    // To the nearest multiple: a fraction of one half or more counts toward the next quadrant.
    const bool upper = fraction[0] >> 63;
    if (upper)
        fraction = subtract<window>(fixed<window>{}, fraction);
    // The window's missing tail leaves the product's last 53 bits unknown: the fraction is good
    // to 2^-(64 window - 55), which must cover its leading zeros and N words with room to spare.
    const long known = 64L * window - 55;
    const long zeros = leading_zeros<window>(fraction);
    const bool exact = zeros + 64 * N + 16 <= known;
    const auto f = bits_from<N, window>(fraction, zeros);
    // r = |f| pi/2 = (f pi/4) 2^(1 - zeros), renormalized.
    const auto p = multiply_full<N>(f, bits_from<N, 4>(pi_over_4, 0));
    const int shift = p[0] >> 63 ? 0 : 1;
    return {(whole + upper) & 3,           negative,          upper,
            bits_from<N, 2 * N>(p, shift), zeros - 1 + shift, exact};
}

// round(m 2^e) to a double, subnormals included; m 2^e is below 2.
double round_to_double(u128 m, long e) {
    const int zeros = m >> 64 ? __builtin_clzll(static_cast<u64>(m >> 64))
                              : 64 + __builtin_clzll(static_cast<u64>(m));
    m <<= zeros;
    e -= zeros; // now m's top bit is 2^(e + 127)
    const long top = e + 127;
    const long keep = top >= -1022 ? 53 : 53 - (-1022 - top);
    if (keep < 0)
        return 0.0;
    u64 kept = keep ? static_cast<u64>(m >> (128 - keep)) : 0;
    const u128 rest = keep ? m << keep : m;
    const u128 half = static_cast<u128>(1) << 127;
    if (rest > half || (rest == half && (kept & 1)))
        ++kept;
    // kept's leading bit (2^52 when normal) adds the 1 of the biased exponent; a carry out of
    // the significand moves into the exponent as it should.
    const u64 bits = (top >= -1022 ? static_cast<u64>(top + 1022) << 52 : 0) + kept;
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

// A value known to lie within `error` units of the last word of v 2^-scale: its double, or NaN
// when the two ends of that interval round apart. Only the top two words decide: the rest is
// far below the error of any N. With more words than two, an undecided value would be a new
// hardest case beyond 2^-120 of a boundary; it is rounded from its top 128 bits.
template <int N> double decide_by_rounding(const fixed<N> &v, long scale, u64 error) {
    const u128 top = static_cast<u128>(v[0]) << 64 | (N > 1 ? v[1] : 0);
    const long exp = -128 - scale;
    // The interval in units of top's last bit; with more than two words the rest of v is in
    // [0, 1) of those units and its error far below one.
    const u128 below = N == 1 ? static_cast<u128>(error) << 64 : N == 2 ? error : 1;
    const u128 above = N == 1 ? static_cast<u128>(error) << 64 : N == 2 ? error : 2;
    const double low = round_to_double(top - below, exp);
    // An upper end at or past 1 (in v's terms) rounds to that power of two.
    const double high = top + above < top ? std::ldexp(1.0, static_cast<int>(exp + 128))
                                          : round_to_double(top + above, exp);
    if (low == high)
        return low;
    return N > 2 ? round_to_double(top, exp) : std::numeric_limits<double>::quiet_NaN();
}

template <int N> double decide(const fixed<N> &v, long scale, u64 error) {
    return decide_by_rounding<N>(v, scale, error);
}

// The error bound in units of the last word: r within 5.3 units relative (three truncations),
// then the factorials' 1.5 units each and one per product, summed over the Horner steps with
// z <= 0.62, come to 12 for sin and 8 for cos. The largest seen over millions of arguments is
// 3.3.
constexpr u64 series_error = 16;

// decide<1> without 128-bit rounding: for a normal result the bits below the double's last
// one say at once whether the interval holds its midpoint.
template <> double decide<1>(const fixed<1> &v, long scale, u64 error) {
    const int zeros = __builtin_clzll(v[0]);
    const long top = -1 - zeros - scale; // v's leading bit is 2^top
    if (top < -1022)
        return decide_by_rounding<1>(v, scale, error);
    const u64 m = v[0] << zeros;
    const u64 rest = m & 0x7ff, half = 0x400, margin = error << zeros;
    if (rest + margin >= half && rest <= half + margin)
        return std::numeric_limits<double>::quiet_NaN();
    const u64 bits = (static_cast<u64>(top + 1022) << 52) + (m >> 11) + (rest > half);
    double result;
    std::memcpy(&result, &bits, sizeof result);
    return result;
}

template <int N> double evaluate(const reduced<N> &r, bool cosine) {
    const unsigned quadrant = (r.quadrant + cosine) & 3;
    const bool use_cos = quadrant & 1;
    // sin(-x) = -sin x, cos(-x) = cos x, and the series of sin is odd in r.
    const bool negative =
        ((quadrant >= 2) != (!use_cos && r.r_negative)) != (!cosine && r.x_negative);
    const auto z = shift_right<N>(multiply<N>(r.magnitude, r.magnitude), 2 * r.scale);
    double result;
    if (use_cos) {
        const auto c = series<N>::sum(z, 0);
        // c below the last word: cos r is within far less than half a unit of 1.
        if (is_zero<N>(c))
            return negative ? -1.0 : 1.0;
        result = decide<N>(subtract<N>(fixed<N>{}, c), 0, series_error);
    } else {
        const auto q = series<N>::sum(z, 1);
        result =
            decide<N>(subtract<N>(r.magnitude, multiply<N>(r.magnitude, q)), r.scale, series_error);
    }
    return negative ? -result : result;
}

double special(double x, bool cosine) {
    if (x == 0)
        return cosine ? 1.0 : x;
    return std::numeric_limits<double>::quiet_NaN(); // infinity or NaN
}

bool finite_nonzero(double x) {
    return x != 0 && std::fabs(x) <= std::numeric_limits<double>::max();
}

} // namespace

namespace sin_cos_detail {

std::optional<double> fast(double x, bool cosine) {
    if (!finite_nonzero(x))
        return special(x, cosine);
    const auto r = reduce<1, 3>(x);
    if (!r.exact)
        return std::nullopt;
    const double result = evaluate<1>(r, cosine);
    if (std::isnan(result))
        return std::nullopt;
    return result;
}

double precise(double x, bool cosine) {
    if (!finite_nonzero(x))
        return special(x, cosine);
    // With 6 words of 2/pi the reduction is exact for every double.
    return evaluate<3>(reduce<3, 6>(x), cosine);
}

} // namespace sin_cos_detail

double exact_sin(double x) {
    const auto result = sin_cos_detail::fast(x, false);
    return result ? *result : sin_cos_detail::precise(x, false);
}

double exact_cos(double x) {
    const auto result = sin_cos_detail::fast(x, true);
    return result ? *result : sin_cos_detail::precise(x, true);
}

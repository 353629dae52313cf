// The software extended type against the x87 itself: every operation over millions of random
// operands, then the operands that decide pixels in the scenes.
#include "test_scale.h"
#include "x87_oracle.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Operands of every shape that matters: full random significands, widened doubles, and short
// significands whose sums and products are exact or land exactly on a rounding tie.
struct operands {
    std::mt19937_64 random{20261222};

    extended next(int exp_range = 70) {
        std::uint64_t mant = random() | numeric_detail::top_bit;
        const int kind = random() % 4;
        if (kind == 1)
            mant = (mant | std::uint64_t{1} << 11) & ~std::uint64_t{0x7ff}; // a double's
        else if (kind == 2)
            mant &= ~std::uint64_t{0} << (random() % 64); // few bits
        const auto exp = static_cast<std::int32_t>(random() % (2 * exp_range + 1)) - exp_range;
        return {mant, exp, static_cast<bool>(random() & 1)};
    }

    // Often b is near a in size, so that additions cancel and alignment shifts of 0..130 occur.
    std::pair<extended, extended> pair() {
        const extended a = next();
        extended b = next();
        if (random() % 2)
            b.exp = a.exp - static_cast<std::int32_t>(random() % 131);
        if (random() % 8 == 0)
            b.mant =
                (a.mant ^ (random() & (random() >> (random() % 64)))) | numeric_detail::top_bit;
        return random() % 2 ? std::pair{a, b} : std::pair{b, a};
    }
};

template <class soft_op, class x87_op>
void compare_binary(const char *name, soft_op soft, x87_op x87) {
    operands gen;
    const long count = scaled(3'000'000);
    long failures = 0;
    for (long i = 0; i < count && failures < 10; ++i) {
        const auto [a, b] = gen.pair();
        const extended got = soft(a, b);
        const extended want = from_x87(x87(to_x87(a), to_x87(b)));
        if (!same(got, want)) {
            ++failures;
            ADD_FAILURE() << a << " " << name << " " << b << ": " << got << ", the FPU gives "
                          << want;
        }
    }
}

TEST(extended, addition_matches_the_fpu) {
    compare_binary(
        "+", [](extended a, extended b) { return a + b; },
        [](long double a, long double b) { return a + b; });
}

TEST(extended, subtraction_matches_the_fpu) {
    compare_binary(
        "-", [](extended a, extended b) { return a - b; },
        [](long double a, long double b) { return a - b; });
}

TEST(extended, multiplication_matches_the_fpu) {
    compare_binary(
        "*", [](extended a, extended b) { return a * b; },
        [](long double a, long double b) { return a * b; });
}

TEST(extended, division_matches_the_fpu) {
    compare_binary(
        "/", [](extended a, extended b) { return a / b; },
        [](long double a, long double b) { return a / b; });
}

// Over the whole double range, so that stores become subnormal, zero or infinite.
TEST(extended, store_and_trunc16_match_the_fpu) {
    operands gen;
    const long count = scaled(3'000'000);
    for (long i = 0; i < count; ++i) {
        const extended v = gen.next(i % 2 ? 1100 : 70);
        const long double x87 = to_x87(v);
        const double stored = static_cast<double>(x87);
        ASSERT_TRUE(same_double(store(v), stored)) << v << " stores as " << stored;
        ASSERT_EQ(trunc16(v), x87_trunc16(x87)) << v;
        ASSERT_TRUE(same(-v, from_x87(-x87))) << v;
    }
}

TEST(extended, widening_matches_the_fpu_for_every_kind_of_double) {
    std::mt19937_64 random(7);
    const long count = scaled(3'000'000);
    for (long i = 0; i < count; ++i) {
        std::uint64_t bits = random();
        if (i % 4 == 0)
            bits &= 0x800fffffffffffff; // subnormal
        double v;
        std::memcpy(&v, &bits, sizeof v);
        const extended got = ext(v);
        ASSERT_TRUE(same(got, from_x87(v))) << v;
        ASSERT_TRUE(same_double(store(got), v)) << v; // widening and storing is the identity
    }
}

TEST(extended, special_values_follow_the_fpu) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0, -0.0, 1.0, -2.5, 1e-310, inf, -inf, nan};
    for (double a : values)
        for (double b : values) {
            const long double la = a, lb = b;
            EXPECT_TRUE(same(ext(a) + ext(b), from_x87(la + lb))) << a << " + " << b;
            EXPECT_TRUE(same(ext(a) - ext(b), from_x87(la - lb))) << a << " - " << b;
            EXPECT_TRUE(same(ext(a) * ext(b), from_x87(la * lb))) << a << " * " << b;
            EXPECT_TRUE(same(ext(a) / ext(b), from_x87(la / lb))) << a << " / " << b;
            EXPECT_TRUE(same_double(store(ext(a) / ext(b)), static_cast<double>(la / lb)));
        }
    // Past the top of the format a result overflows to infinity as on the FPU.
    const extended huge = {numeric_detail::top_bit | 1, 16383, false};
    EXPECT_TRUE(same(huge + huge, from_x87(to_x87(huge) + to_x87(huge))));
    EXPECT_TRUE(same(huge * huge, from_x87(to_x87(huge) * to_x87(huge))));
}

// Ties at the 64-bit rounding point, and double roundings where the store meets a value the
// extended result has already rounded onto a 53-bit midpoint.
TEST(extended, ties_and_double_rounding) {
    const struct {
        double a, b;
    } sums[] = {
        {1.0, 0x1p-64},                     // exactly half an extended unit: stays 1 (even)
        {1.0, 0x3p-64},                     // 1.5 units: rounds up to the even 2
        {-1.0, -0x1p-64},                   //
        {0x1p63, 0.5},                      // half at 2^63, where the unit is 1
        {0x1p63, 1.5},                      //
        {1.0, 0x1p-53 + 0x1p-65},           // extended rounds onto the double midpoint: stored 1
        {1.0, 0x1p-53 + 0x1p-63 - 0x1p-66}, // rounds up past it: stored 1 + 2^-52
        {1.0, -0x1p-54 - 0x1p-66},          // just below 1: onto the midpoint, then to even 1
        {3.0, 0x1p-52 + 0x1p-64},           //
        {1.0, 0x1p-64 + 0x1p-120},          // a hair above the tie: up
        {1.0, 0x1p-64 - 0x1p-120},          // a hair below it: down
    };
    for (const auto &s : sums) {
        const extended got = ext(s.a) + ext(s.b);
        const long double want = static_cast<long double>(s.a) + s.b;
        EXPECT_TRUE(same(got, from_x87(want))) << s.a << " + " << s.b;
        EXPECT_TRUE(same_double(store(got), static_cast<double>(want))) << s.a << " + " << s.b;
    }
    // 1 + 2^-53 + 2^-65 rounds to 1 + 2^-53 in extended precision, a double midpoint; a
    // single rounding would have given 1 + 2^-52.
    EXPECT_EQ(store(ext(1.0) + (ext(0x1p-53) + ext(0x1p-65))), 1.0);
    // Products with a tie: (2^32 + 1)^2 = 2^64 + 2^33 + 1 needs 65 bits, its last is half a unit.
    const extended odd = ext(0x1p32 + 1);
    EXPECT_TRUE(same(odd * odd, from_x87(to_x87(odd) * to_x87(odd))));
    const extended odd3 = ext(0x1p32 + 3);
    EXPECT_TRUE(same(odd3 * odd3, from_x87(to_x87(odd3) * to_x87(odd3))));
}

TEST(extended, truncation_near_integers_and_the_64_bit_limits) {
    const struct {
        extended value;
        int16 result;
    } cases[] = {
        {-0.5, 0},
        {-1.5, -1},
        {0.999, 0},
        {32768.0, -32768},
        {65537.9, 1},
        {-65537.9, -1},
        {1e30, 0},
        {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 0},
        {ext(3.0) - ext(0x1p-62), 2},              // next to an integer, below
        {ext(-3.0) + ext(0x1p-62), -2},            // toward zero from below -2
        {{~std::uint64_t{0}, 62, false}, -1},      // 2^63 - 1: low 16 bits all set
        {{~std::uint64_t{0}, 62, true}, 1},        // -(2^63 - 1)
        {{numeric_detail::top_bit, 63, false}, 0}, // 2^63: out of range
        {{numeric_detail::top_bit, 63, true}, 0},  // -2^63: in range, low bits 0
    };
    for (const auto &c : cases) {
        EXPECT_EQ(trunc16(c.value), c.result) << c.value;
        EXPECT_EQ(trunc16(c.value), x87_trunc16(to_x87(c.value))) << c.value;
    }
}

} // namespace

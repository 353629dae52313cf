// exact_sin and exact_cos against MPFR: the arguments of the scenes and every kind of double, the
// hardest reductions, and the precise stage on its own, with arguments that need it.
#include "mpfr_reference.h"
#include "numeric/sin_cos.h"
#include "test_scale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace {

bool same_double(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

double from_bits(std::uint64_t bits) {
    double x;
    std::memcpy(&x, &bits, sizeof x);
    return x;
}

// Both functions of every argument, stopping after a few reports.
void expect_exact(const std::vector<double> &arguments) {
    mpfr_reference mpfr;
    int failures = 0;
    for (double x : arguments) {
        const double sin_x = exact_sin(x), cos_x = exact_cos(x);
        const double want_sin = mpfr.sin(x), want_cos = mpfr.cos(x);
        if (!same_double(sin_x, want_sin) && failures++ < 10)
            ADD_FAILURE() << std::hexfloat << "sin(" << x << ") = " << sin_x << ", not "
                          << want_sin;
        if (!same_double(cos_x, want_cos) && failures++ < 10)
            ADD_FAILURE() << std::hexfloat << "cos(" << x << ") = " << cos_x << ", not "
                          << want_cos;
    }
}

std::vector<double> uniform(double low, double high, long count, unsigned seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> d(low, high);
    std::vector<double> v;
    for (long i = 0; i < count; ++i)
        v.push_back(d(random));
    return v;
}

TEST(exact_sin_cos, every_integer_to_a_hundred_thousand) {
    std::vector<double> v;
    for (int i = -100000; i <= 100000; ++i)
        v.push_back(i);
    expect_exact(v);
}

TEST(exact_sin_cos, the_cube_angles_range) {
    expect_exact(uniform(-0.04, 0.04, scaled(1'000'000), 1));
}

TEST(exact_sin_cos, the_wave_range) {
    expect_exact(uniform(-1000, 1000, scaled(1'000'000), 2));
}

TEST(exact_sin_cos, arguments_up_to_a_million) {
    expect_exact(uniform(-1e6, 1e6, scaled(300'000), 3));
}

// Random bits: every exponent, subnormals and the largest doubles, where the reduction needs
// the far bits of 2/pi.
TEST(exact_sin_cos, every_kind_of_double) {
    std::mt19937_64 random(4);
    std::vector<double> v;
    for (long i = 0; i < scaled(300'000); ++i)
        v.push_back(from_bits(random()));
    for (int e = -1074; e <= 1023; ++e) {
        const double p = std::ldexp(1.0, e);
        v.insert(v.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, 3 * p), -p});
    }
    const double inf = std::numeric_limits<double>::infinity();
    v.insert(v.end(), {0.0, -0.0, inf, -inf, std::numeric_limits<double>::quiet_NaN(),
                       std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                       std::numeric_limits<double>::denorm_min(),
                       // Either side of the bound below which r = x.
                       0x1.921fb54442d18p-1, 0x1.921fb54442d19p-1, -0x1.921fb54442d19p-1});
    expect_exact(v);
}

// The doubles nearest multiples of pi/2, where r cancels down to its last bits: every multiple
// up to 20,000, random ones up to 2^52, and the double that comes closest to any multiple.
TEST(exact_sin_cos, arguments_next_to_multiples_of_half_pi) {
    mpfr_t pi, m;
    mpfr_init2(pi, 4000);
    mpfr_init2(m, 4000);
    mpfr_const_pi(pi, MPFR_RNDN);
    std::vector<double> v;
    const auto add_multiple = [&](double k) {
        mpfr_mul_d(m, pi, k / 2, MPFR_RNDN);
        const double x = mpfr_get_d(m, MPFR_RNDN);
        v.insert(v.end(), {x, std::nextafter(x, 0.0), std::nextafter(x, 2 * x)});
    };
    for (int k = 1; k <= 20000; ++k)
        add_multiple(k);
    std::mt19937_64 random(5);
    for (int e = 15; e <= 52; ++e)
        for (int i = 0; i < 1000; ++i)
            add_multiple(static_cast<double>(random() >> (64 - e)));
    mpfr_clear(pi);
    mpfr_clear(m);
    v.push_back(std::ldexp(6381956970095103.0, 797));
    expect_exact(v);
}

// The precise stage alone over arguments of every kind, so it is checked where the fast stage
// decided as well as where it did not.
TEST(exact_sin_cos, the_precise_stage_alone) {
    auto v = uniform(-1000, 1000, scaled(100'000), 6);
    std::mt19937_64 random(7);
    for (long i = 0; i < scaled(50'000); ++i)
        v.push_back(from_bits(random()));
    mpfr_reference mpfr;
    for (double x : v) {
        ASSERT_TRUE(same_double(sin_cos_detail::precise(x, false), mpfr.sin(x))) << x;
        ASSERT_TRUE(same_double(sin_cos_detail::precise(x, true), mpfr.cos(x))) << x;
    }
}

// The arguments of the scenes whose results lie too near a rounding boundary for the fast
// stage: among the camera's and cube's integers and the doubles next to a cube angle, found
// here so that the precise stage is seen deciding them.
TEST(exact_sin_cos, arguments_that_need_the_precise_stage) {
    std::vector<std::pair<double, bool>> found;
    for (int i = -409; i <= 409; ++i)
        for (bool cosine : {false, true})
            if (!sin_cos_detail::fast(i, cosine))
                found.emplace_back(i, cosine);
    const std::size_t integers = found.size();
    double x = 0.0175;
    for (int i = 0; i < 20000; ++i, x = std::nextafter(x, 1.0))
        for (bool cosine : {false, true})
            if (!sin_cos_detail::fast(x, cosine))
                found.emplace_back(x, cosine);
    EXPECT_GT(integers, 10u);
    EXPECT_GT(found.size() - integers, 100u);
    mpfr_reference mpfr;
    for (const auto &[x, cosine] : found) {
        const double want = cosine ? mpfr.cos(x) : mpfr.sin(x);
        EXPECT_TRUE(same_double(cosine ? exact_cos(x) : exact_sin(x), want))
            << std::hexfloat << (cosine ? "cos " : "sin ") << x;
    }
}

} // namespace

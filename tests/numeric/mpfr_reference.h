// MPFR's correctly rounded sine and cosine of a double, subnormal results included.
#pragma once

#include <mpfr.h>

// Evaluates sine and cosine in two 53-bit MPFR variables reused by each call, under the exponent
// range of double.
class mpfr_reference {
  public:
    mpfr_reference() {
        // MPFR significands lie in [1/2, 1), so the least subnormal, 2^-1074, is 0.5 * 2^-1073.
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
        mpfr_init2(x_, 53);
        mpfr_init2(y_, 53);
    }
    ~mpfr_reference() {
        mpfr_clear(x_);
        mpfr_clear(y_);
    }
    // A member-wise copy would share the significand storage and clear it twice.
    mpfr_reference(const mpfr_reference &) = delete;
    mpfr_reference &operator=(const mpfr_reference &) = delete;

    double sin(double x) { return apply(x, mpfr_sin); }
    double cos(double x) { return apply(x, mpfr_cos); }

  private:
    double apply(double x, int (*f)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t)) {
        mpfr_set_d(x_, x, MPFR_RNDN);
        const int inexact = f(y_, x_, MPFR_RNDN);
        // The ternary value tells which way f rounded, so shortening to subnormal precision does
        // not round twice.
        mpfr_subnormalize(y_, inexact, MPFR_RNDN);
        return mpfr_get_d(y_, MPFR_RNDN);
    }
    mpfr_t x_, y_;
};

/*
 * Builds and samples gradient noise that repeats over a square lattice. make_periodic_noise fills
 * one table of gradients from a seed, and sample blends the four lattice corners around a point.
 * make_fractal_noise stacks such tables, doubling the period each time, and fractal and ridged
 * walk the stack from coarse to fine.
 */
#include "periodic_noise.h"

#include "random.h"

#include <cmath>

namespace {

// Quintic fade: continuous slope and curvature across lattice cells.
double fade(double t) {
    return t * t * t * (t * (t * 6.0 - 15.0) + 10.0);
}

// The remainder takes the sign of i, so a negative one is moved up by a period: -1 with period 8
// becomes 7, a valid table index.
int wrap(long i, int period) {
    const long m = i % period;
    return static_cast<int>(m < 0 ? m + period : m);
}

} // namespace

periodic_noise make_periodic_noise(int period, std::uint64_t seed) {
    periodic_noise noise{period, {}, {}};
    random_source r{seed};
    const std::size_t n = static_cast<std::size_t>(period) * period;
    noise.gx.resize(n);
    noise.gz.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        // Rejection sampling in the unit disc gives directions without a trigonometric call.
        double x, z, length_squared;
        // Points shorter than 0.1 are drawn again too, which keeps the division below away from
        // zero.
        do {
            x = r.signed_unit();
            z = r.signed_unit();
            length_squared = x * x + z * z;
        } while (length_squared < 0.01 || length_squared > 1.0);
        const double length = std::sqrt(length_squared);
        noise.gx[i] = x / length;
        noise.gz[i] = z / length;
    }
    return noise;
}

double sample(const periodic_noise &noise, double u, double v) {
    const double fu = std::floor(u), fv = std::floor(v);
    const double du = u - fu, dv = v - fv;
    const int p = noise.period;
    const int u0 = wrap(static_cast<long>(fu), p), u1 = wrap(static_cast<long>(fu) + 1, p);
    const int v0 = wrap(static_cast<long>(fv), p), v1 = wrap(static_cast<long>(fv) + 1, p);
    // A corner contributes its gradient's dot product with the offset from that corner, so the
    // noise is zero at the lattice points.
    auto corner = [&](int iu, int iv, double ou, double ov) {
        const std::size_t i = static_cast<std::size_t>(iv) * p + iu;
        return noise.gx[i] * ou + noise.gz[i] * ov;
    };
    const double a = corner(u0, v0, du, dv), b = corner(u1, v0, du - 1.0, dv);
    const double c = corner(u0, v1, du, dv - 1.0), d = corner(u1, v1, du - 1.0, dv - 1.0);
    const double su = fade(du), sv = fade(dv);
    const double top = a + (b - a) * su, bottom = c + (d - c) * su;
    return top + (bottom - top) * sv;
}

fractal_noise make_fractal_noise(int first_period, int octave_count, double gain,
                                 std::uint64_t seed) {
    fractal_noise noise{{}, gain};
    random_source r{seed};
    // Each octave draws its own seed in turn, so raising octave_count leaves the earlier octaves
    // as they were.
    for (int i = 0, period = first_period; i < octave_count; ++i, period *= 2)
        noise.octaves.push_back(make_periodic_noise(period, r.next()));
    return noise;
}

double fractal(const fractal_noise &noise, double x, double z, int tile) {
    double sum = 0.0, amplitude = 1.0;
    for (const periodic_noise &octave : noise.octaves) {
        // With tile 256 and period 8, x = 256 maps to u = 8, which wraps to 0, so the tile's edges
        // meet.
        const double scale = static_cast<double>(octave.period) / tile;
        sum += amplitude * sample(octave, x * scale, z * scale);
        amplitude *= noise.gain;
    }
    return sum;
}

double ridged(const fractal_noise &noise, double x, double z, int tile) {
    double sum = 0.0, amplitude = 1.0, weight = 1.0;
    for (const periodic_noise &octave : noise.octaves) {
        const double scale = static_cast<double>(octave.period) / tile;
        const double n = sample(octave, x * scale, z * scale);
        // n = 0 gives a crest of 1, and |n| from 0.625 up gives 0; n = 0.25 gives 0.6 squared,
        // 0.36, and a weight of 0.54 for the next octave.
        double crest = 1.0 - std::fabs(n) * 1.6;
        crest = crest < 0.0 ? 0.0 : crest * crest;
        sum += amplitude * crest * weight;
        weight = crest * 1.5 > 1.0 ? 1.0 : crest * 1.5;
        amplitude *= noise.gain;
    }
    return sum;
}

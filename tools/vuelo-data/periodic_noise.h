// Gradient noise on a lattice that wraps, so that a 256 x 256 tile made from it repeats without a
// seam.
#pragma once

#include <cstdint>
#include <vector>

struct periodic_noise {
    int period;                 // lattice cells across the tile
    std::vector<double> gx, gz; // unit gradient per lattice point, period x period
};

periodic_noise make_periodic_noise(int period, std::uint64_t seed);

// u and v in lattice cells; any real value, the lattice repeats every `period` cells.
// Result roughly within -0.7 ... 0.7.
double sample(const periodic_noise &noise, double u, double v);

// Octaves, each of twice the lattice density and `gain` times the amplitude of the one before.
struct fractal_noise {
    std::vector<periodic_noise> octaves;
    double gain;
};

fractal_noise make_fractal_noise(int first_period, int octave_count, double gain,
                                 std::uint64_t seed);
// Sum of the octaves at (x, z), in map cells of a tile `tile` cells across.
double fractal(const fractal_noise &noise, double x, double z, int tile);
// Ridged variant: sharp crests where the noise crosses zero, each octave weighted by the crests
// of the one before so that detail gathers on the ridges.
double ridged(const fractal_noise &noise, double x, double z, int tile);

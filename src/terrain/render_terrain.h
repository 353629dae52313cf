// Inside the landscape renderer: the fixed step sequence of the march and the exact integer rules
// derived from it, shared by the renderer and the tests that prove the rules.
#pragma once

#include "march.h"
#include "numeric.h"

#include <cstdint>

// Every march starts at t = 1.0 and only ever adds 0.005, so every column walks the same sequence
// t_0 = 1.0, t_1 = 1.005, ... in lockstep. Samples 0 ... 199 can draw (their t after the step is
// below the far limit); a sample at step 200 or later always leaves its pixel sky.
constexpr int drawing_steps = column_samples - 1;

// t_k for k = 0 ... 200.
double step_parameter(int k);

// trunc(e + a * t_k) with the low 16 bits kept, as the FPU computes it in extended precision, for
// a 16-bit integer e, k < 200 and the multipliers a of the sample point (j - 160, r - 175, 277):
// a * t_k is exact in 64 bits, and the sum with e never rounds across a whole number (the tests
// enumerate every product that arises).
int16 ray_coordinate(int e, int a, int k);

// The pixel of colour-map byte c at a hit of step k in a shading mode: max(0, c + offset) with its
// low 8 bits kept, where offset = shading_offset(mode, k) does not depend on c.
int16 shading_offset(int16 mode, int k);

// The two builds of the renderer: the map cells of each column computed one step at a time, or
// eight steps at once in vector lanes (GCC and Clang vector extensions, which every build's
// compiler has). Both give the frame of render_terrain, which uses the vector build.
void render_terrain_scalar(int16 shading_mode, int16 flight_clock, int16 camera_x);
void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x);

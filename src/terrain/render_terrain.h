// Inside the landscape renderer: the fixed step sequence of the march and the exact integer rules
// derived from it, shared by the renderer and the tests that prove the rules.
#pragma once

#include "numeric.h"

#include <cstdint>

// Every march starts at t = 1.0 and only ever adds 0.005, so every column walks the same sequence
// t_0 = 1.0, t_1 = 1.005, ... in lockstep. Samples 0 ... 199 can draw (their t after the step is
// below the far limit); a sample at step 200 or later always leaves its pixel sky.
constexpr int drawing_steps = 200;

// t_k for k = 0 ... 200.
double step_parameter(int k);

// trunc(e + a * t_k) with the low 16 bits kept, computed as the FPU does in extended precision,
// for a 16-bit integer e, |a| <= 320 and k < 200: a * t_k is exact in 64 bits, and the sum with e
// never rounds across an integer (the renderer tests enumerate every case that can arise).
int16 ray_coordinate(int e, int a, int k);

// The pixel of colour-map byte c at a hit of step k in a shading mode: max(0, c + offset) with its
// low 8 bits kept, where offset = shading_offset(mode, k) does not depend on c.
int16 shading_offset(int16 mode, int k);

// The inner loop over all 320 columns, one column at a time or several side by side. Both give
// the frame of render_terrain; render_terrain uses the widest the compiler offers.
void render_terrain_scalar(int16 shading_mode, int16 flight_clock, int16 camera_x);
void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x);

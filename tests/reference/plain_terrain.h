// The landscape renderer written straight from its rules: one ray march per column and row step,
// x87 extended precision through long double. It is the oracle the fast renderer is checked
// against and the baseline it is measured against; it runs only where long double is the x87
// 80-bit format.
#pragma once

#include <cstdint>

using plain_int16 = std::int16_t;

plain_int16 plain_height_at(plain_int16 x, plain_int16 z);
plain_int16 plain_colour_at(plain_int16 x, plain_int16 z);

// The pixel for colour-map byte c hit at ray parameter t (its low 8 bits are the pixel).
plain_int16 plain_shade(plain_int16 mode, plain_int16 c, double t);

// Marches the ray of screen column j (across = j - 160) and row step r (rise = r - 175) from
// parameter t until the terrain rises above it or t reaches the far limit. Returns t after the
// stopping sample's step, with that sample's map cell in mx, mz.
double plain_march_column(plain_int16 eye_x, plain_int16 eye_z, plain_int16 across,
                          plain_int16 rise, double t, plain_int16 &mx, plain_int16 &mz);

// Writes every pixel of the frame through put_pixel: terrain where a ray hits, colour 0 elsewhere.
void plain_render_terrain(plain_int16 shading_mode, plain_int16 flight_clock, plain_int16 camera_x);

// The landscape: a ray-marcher over the wrapping height map, and the flight scene around it.
#pragma once

#include "numeric.h"

// Byte (z & 255) * 256 + (x & 255) of the map, 0-255.
int16 height_at(int16 x, int16 z);
int16 colour_at(int16 x, int16 z);

// The pixel for colour-map byte c hit at ray parameter t (its low 8 bits are the pixel).
int16 shade(int16 mode, int16 c, double t);

// Marches the ray of screen column j (across = j - 160) and row step r (rise = r - 175) from
// parameter t until the terrain rises above it or t reaches the far limit. Returns t after the
// stopping sample's step, with that sample's map cell in mx, mz.
double march_column(int16 eye_x, int16 eye_z, int16 across, int16 rise, double t, int16 &mx,
                    int16 &mz);

// Writes every pixel of the frame: terrain where a ray hits, colour 0 elsewhere.
void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x);

// The flight camera: where camera_x goes in the frame whose clock is flight_clock.
int16 next_camera_x(int16 flight_clock, int16 camera_x);

// Runs the flight until the frame after ESC was read.
void run_flight();

// The landscape: a ray-marcher over the wrapping height map, and the flight scene around it.
#pragma once

#include "numeric.h"

// The pixel for colour-map byte c hit at ray parameter t (its low 8 bits are the pixel).
int16 shade(int16 mode, int16 c, double t);

// Writes every pixel of the frame: terrain where a ray hits, colour 0 elsewhere.
void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x);

// The flight camera: where camera_x goes in the frame whose clock is flight_clock.
int16 next_camera_x(int16 flight_clock, int16 camera_x);

// Runs the flight until the frame after ESC was read.
void run_flight();

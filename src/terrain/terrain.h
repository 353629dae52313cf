// The landscape: a ray-marcher over the wrapping height map, and the flight scene around it.
#pragma once

#include "numeric.h"
#include "view/hd_frame.h"
#include "view/hd_view.h"

#include <cstdint>

// The pixel for colour-map byte c hit at ray parameter t (its low 8 bits are the pixel).
int16 shade(int16 mode, int16 c, double t);

// Writes every pixel of the frame: terrain where a ray hits, colour 0 elsewhere; on up to
// `threads` threads, columns split between them, the same frame on any number.
void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x, int threads);

// The landscape of an hd view into its picture (view.height rows of view.pitch bytes): the same
// march at the view's size, every pixel of the picture's rows terrain or colour 0, on up to
// `threads` threads. The bars of a view taller than 4:3 are left as they are. For a moment between
// two frames, `ahead` and `across` (each from 0 to below 1) put the eye those fractions of a map
// row further along and of a cell further right.
void render_terrain_view(const hd_view &view, std::uint8_t *pixels, int threads, int16 shading_mode,
                         int16 flight_clock, int16 camera_x, double ahead = 0.0,
                         double across = 0.0);

// The flight's drawing of a frame's state in the hd view (hd_drawing): the landscape from the eye
// the state's clock and camera give, and the cube's vertices over it.
void draw_flight_view(const hd_view &view, std::uint8_t *pixels, const hd_frame &state);

// The flight camera: where camera_x goes in the frame whose clock is flight_clock.
int16 next_camera_x(int16 flight_clock, int16 camera_x);

// Runs the flight until the frame after ESC was read.
void run_flight();

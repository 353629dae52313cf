// The wireframe cube that turns over the upper right corner of the flight.
#pragma once

#include "numeric.h"

// The working copy of the eight vertices, rotated in place every frame.
extern double cube_vertices[8][3];
extern int16 cube_clock;

// Restores the cube's starting pose and clock, as each flight begins.
void start_cube();
// Advances the cube by one frame and draws its twelve edges in colour 255.
void draw_cube();

// The wireframe cube that turns over the upper right corner of the flight.
#pragma once

#include "numeric.h"
#include "view/hd_view.h"

// The working copy of the eight vertices, rotated in place every frame.
extern double cube_vertices[8][3];
extern int16 cube_clock;

// Restores the cube's starting pose and clock, as each flight begins.
void start_cube();
// The three turning angles (radians) for a value of the cube's clock.
void cube_angles(int16 clock, double &a, double &b, double &c);
void project_vertex(const double vertex[3], int16 &x, int16 &y);
// Advances the cube by one frame and draws its twelve edges in colour 255.
void draw_cube();

// The cube in an hd view's picture (view.height rows of view.pitch bytes): the vertices (this
// frame's, as draw_cube turned them, unless others are given) projected as draw_cube projects them
// at the view's scale, in the same place of the 4:3 picture; each edge in colour 255, as thick as
// one original pixel there.
void draw_cube_view(const hd_view &view, uint8 *pixels,
                    const double (&vertices)[8][3] = cube_vertices);

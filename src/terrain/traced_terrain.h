// The landscape drawn for a frame whose pixels are inspected: the march exactly as its rules read
// (each column resumes where the row below stopped, samples at t = 1.0, 1.005, ... in extended
// precision until the terrain rises above the ray or t reaches 2.0, early sky once a row step has
// no hit), each pixel written through put_pixel with how it was reached beside it.
#pragma once

#include "numeric.h"
#include "pc/pixel_sources.h"

// Writes the frame render_terrain writes, and for every pixel of it its source into `sources`
// (drawn in frame `frame`); and into pc_column_heights(), sized to the screen's width times
// column_samples, the map height under each column's ray at every sample.
void render_terrain_traced(int16 shading_mode, int16 flight_clock, int16 camera_x,
                           pixel_source *sources, long frame);

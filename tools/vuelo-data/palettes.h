// The three flight palettes, made to match the colour-map bytes of materials.h and the shading of
// each mode. Entry 0 is the sky and entry 255 the cube's colour in every one.
#pragma once

#include "colour.h"

palette_file make_mode1_palette(); // dac.dat: the colour-map byte as it is; 6-bit components
palette_file make_mode2_palette(); // p4.act: four distance bands of 64, hazier with distance
palette_file make_mode3_palette(); // p2.act: one ramp from the sky up, byte + 140 - 23 t^3

// Bright enough to stand out against any ground or sky of the palettes.
constexpr rgb cube_colour{255, 255, 255};

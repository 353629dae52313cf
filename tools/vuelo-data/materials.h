// The ground materials. Each has a run of colour-map bytes, one byte per light level from deepest
// shade to full sun, in both colour maps; the palettes give each byte its colour.
//
// colores.dat (modes 1 and 3) uses 1 ... 138: mode 3 adds up to 117 to the byte for near ground,
// and anything above 138 would wrap past 255 into the sky end of its palette. The runs climb with
// height, so mode 3, which turns the byte into one brightness ramp, shows high ground brighter.
// colores.raw (mode 2) uses 1 ... 62, inside one 64-entry distance band.
// Byte 0 is the sky in every palette and is never terrain.
#pragma once

#include "colour.h"

#include <array>

enum material { water, sand, grass, rock, snow, material_count };

struct material_run {
    int first, count;
};

struct material_info {
    material_run dat, raw;
    std::array<ramp_stop, 3> light; // shade ... sun
};

const material_info &info(material m);

// Colour-map byte for a light level 0 ... 1.
int dat_byte(material m, double light);
int raw_byte(material m, double light);

// Colour of a material at a light level 0 ... 1.
rgb material_colour(material m, double light);

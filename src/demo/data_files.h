// The eight data files the demo reads from its directory, each with the bytes it holds when whole:
// the one list that the data-set lookup checks and vuelo-data writes, in that order.
#pragma once

#include "resources/resources.h"
#include "wave/wave.h"

#include <cstddef>

struct data_file {
    const char *name;
    std::size_t size;
};

constexpr data_file data_files[] = {
    {"dac.dat", palette_size}, {"p2.act", palette_size},
    {"p4.act", palette_size},  {"p5.act", palette_size},
    {"alturas.dat", map_size}, {"colores.dat", map_size},
    {"colores.raw", map_size}, {"sin.raw", picture_width *picture_height},
};

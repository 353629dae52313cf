// The data set as it lies on disk: the eight files the demo reads from its directory, each with
// the bytes it holds when whole. The one list that the data-set lookup checks and vuelo-data
// writes, in that order; the demo takes its buffer sizes from here too.
#pragma once

#include <cstddef>

// A palette: 256 x (red, green, blue), each 0-63.
constexpr std::size_t palette_size = 768;
// A height or colour map: 256 x 256 cells.
constexpr std::size_t map_size = 65536;
// The wave scene's picture, one byte a pixel.
constexpr int picture_width = 200;
constexpr int picture_height = 150;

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

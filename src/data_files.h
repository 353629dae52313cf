// The data set as it lies on disk: the eight files the demo reads from its directory, each with
// the bytes it holds when whole. The demo opens each by its constant here and takes its buffer
// sizes from here too; data_files is the one list of them that the data-set lookup checks and
// vuelo-data writes, in that order.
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

// The flight's palettes by shading mode (mode 1's is also the one the demo starts with), and the
// wave picture's.
constexpr data_file mode1_palette_file = {"dac.dat", palette_size};
constexpr data_file mode3_palette_file = {"p2.act", palette_size};
constexpr data_file mode2_palette_file = {"p4.act", palette_size};
constexpr data_file picture_palette_file = {"p5.act", palette_size};
constexpr data_file height_map_file = {"alturas.dat", map_size};
// The colour map of modes 1 and 3, and mode 2's.
constexpr data_file colour_map_file = {"colores.dat", map_size};
constexpr data_file mode2_colour_map_file = {"colores.raw", map_size};
constexpr data_file picture_file = {"sin.raw", std::size_t(picture_width) * picture_height};

constexpr data_file data_files[] = {
    mode1_palette_file, mode3_palette_file, mode2_palette_file,    picture_palette_file,
    height_map_file,    colour_map_file,    mode2_colour_map_file, picture_file,
};

// The eight data files of the demo, made in memory before any of them is written.
#pragma once

#include "colour.h"
#include "map.h"
#include "picture.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct data_set {
    palette_file dac, p2, p4, p5;
    std::vector<std::uint8_t> alturas, colores_dat, colores_raw, sin_raw;
};

struct data_options {
    std::uint64_t seed = 1;
    std::optional<std::string> heightmap; // image to use instead of the generated landscape
    tiling tile = tiling::as_is;          // how the imported height map repeats
    std::optional<std::string> picture;   // image to use instead of the generated picture
};

// Throws image_error when an imported image cannot be read. What was made of an image that the
// user may not expect (a colour height map read as grey) goes to `notes`, one line each.
data_set make_data_set(const data_options &options, std::vector<std::string> *notes = nullptr);
// The set of a seed with nothing imported, the same bytes as make_data_set gives for it: the part
// of vuelo-data that needs no image library, so that other programs can make data sets too.
data_set generate_data_set(std::uint64_t seed);
// The files around a landscape and a picture, generated or imported.
data_set assemble_data_set(const landscape &land, const picture &pic, std::uint64_t seed);

// File names and contents, in the order they are written.
struct named_file {
    std::string name;
    const std::uint8_t *data;
    std::size_t size;
};
std::vector<named_file> files_of(const data_set &set);

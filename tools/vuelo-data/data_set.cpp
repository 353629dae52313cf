#include "data_set.h"

#include "colour_maps.h"
#include "landscape.h"
#include "palettes.h"

data_set generate_data_set(std::uint64_t seed) {
    return assemble_data_set(generate_landscape(seed), make_default_picture(), seed);
}

data_set assemble_data_set(const landscape &land, const picture &pic, std::uint64_t seed) {
    const colour_maps maps = make_colour_maps(land, seed);
    data_set set;
    set.dac = make_mode1_palette();
    set.p2 = make_mode3_palette();
    set.p4 = make_mode2_palette();
    set.p5 = pic.palette;
    set.alturas = land.heights;
    set.colores_dat = maps.dat;
    set.colores_raw = maps.raw;
    set.sin_raw = pic.pixels;
    return set;
}

std::vector<named_file> files_of(const data_set &set) {
    auto file = [](const char *name, const auto &bytes) {
        return named_file{name, bytes.data(), bytes.size()};
    };
    return {file("dac.dat", set.dac),
            file("p2.act", set.p2),
            file("p4.act", set.p4),
            file("p5.act", set.p5),
            file("alturas.dat", set.alturas),
            file("colores.dat", set.colores_dat),
            file("colores.raw", set.colores_raw),
            file("sin.raw", set.sin_raw)};
}

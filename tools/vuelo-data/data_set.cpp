#include "data_set.h"

#include "colour_maps.h"
#include "landscape.h"
#include "palettes.h"
#include "picture.h"
#include "png_image.h"
#include "quantise.h"
#include "resample.h"

namespace {

rgba_image load(const std::string &path, const char *option) {
    try {
        return read_png(path);
    } catch (const image_error &error) {
        throw image_error(std::string(option) + ": " + error.what());
    }
}

} // namespace

data_set make_data_set(const data_options &options) {
    // Both images are read first, so that a bad one stops the run before anything is made.
    const landscape land = options.heightmap
                               ? landscape_from_heights(resample_wrapping_grey(
                                     load(*options.heightmap, "--heightmap"), map_size))
                               : generate_landscape(options.seed);
    const picture pic = options.picture
                            ? quantise_picture(fit_image(load(*options.picture, "--picture"),
                                                         picture_width, picture_height))
                            : make_default_picture();

    const colour_maps maps = make_colour_maps(land, options.seed);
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

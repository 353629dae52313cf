/*
 * Builds a data set from the options, taking the heights and the picture each from the user's
 * image or from the generator. Imports become the same landscape and picture types as generated
 * ones, so assemble_data_set treats them alike.
 */
#include "data_set.h"

#include "image_file.h"
#include "landscape.h"
#include "quantise.h"
#include "resample.h"

namespace {

// Rethrows with the option's name in front, so the message tells which of the two images failed.
rgba_image load(const std::string &path, const char *option) {
    try {
        return read_image(path);
    } catch (const image_error &error) {
        throw image_error(std::string(option) + ": " + error.what());
    }
}

landscape imported_landscape(const data_options &options, std::vector<std::string> *notes) {
    const rgba_image image = load(*options.heightmap, "--heightmap");
    if (notes && has_colour(image))
        notes->push_back("--heightmap: '" + *options.heightmap +
                         "' is in colour; its heights are its luminance, "
                         "0.299 red + 0.587 green + 0.114 blue");
    // Resampled to map_side first, because the colour maps read map_cells heights whatever the
    // image's size.
    return landscape_from_heights(resample_wrapping_grey(image, map_side, options.tile));
}

} // namespace

data_set make_data_set(const data_options &options, std::vector<std::string> *notes) {
    // Both images are read first, so that a bad one stops the run before anything is made.
    const landscape land =
        options.heightmap ? imported_landscape(options, notes) : generate_landscape(options.seed);
    const picture pic = options.picture
                            ? quantise_picture(fit_image(load(*options.picture, "--picture"),
                                                         picture_width, picture_height))
                            : make_default_picture();
    // The seed counts even with imported heights: it drives the roughness and grain of the colour
    // maps.
    return assemble_data_set(land, pic, options.seed);
}

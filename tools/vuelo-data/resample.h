// Fitting imported images to the sizes the demo reads.
#pragma once

#include "map.h"
#include "png_image.h"

#include <cstdint>
#include <vector>

// Grey levels of an image (luminance, over black where transparent) resampled to a size x size
// tile that wraps: one period of the landscape is the image (samples near an edge blend with the
// opposite edge), the image beside its reflections in x, in y and in both (2 x 2 of them), or the
// image with its last eighth of columns and of rows faded over its first, from all last at the
// wrap to all first an eighth in.
std::vector<std::uint8_t> resample_wrapping_grey(const rgba_image &image, int size,
                                                 tiling how = tiling::as_is);

// True when some visible pixel is not grey (its red, green and blue differ).
bool has_colour(const rgba_image &image);

// The image scaled to fit inside width x height keeping its proportions, centred on black, as
// opaque RGBA.
rgba_image fit_image(const rgba_image &image, int width, int height);

// Fitting imported images to the sizes the demo reads.
#pragma once

#include "png_image.h"

#include <cstdint>
#include <vector>

// Grey levels of an image (luminance, over black where transparent) resampled to a size x size
// tile that wraps: the image is taken as one period of the landscape, so samples near an edge
// blend with the opposite edge.
std::vector<std::uint8_t> resample_wrapping_grey(const rgba_image &image, int size);

// The image scaled to fit inside width x height keeping its proportions, centred on black, as
// opaque RGBA.
rgba_image fit_image(const rgba_image &image, int width, int height);

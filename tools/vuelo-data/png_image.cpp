/*
 * Decodes a PNG stream to RGBA with libpng's simplified API: the header first, then the pixels
 * into a buffer sized from it.
 */
#include "png_image.h"

#include <png.h>

#include <string>
#include <vector>

namespace {

std::string reason_of(const png_image &png) {
    const std::string message = png.message;
    return message == "Read Error" ? "the PNG data is damaged or cut short" : message;
}

} // namespace

rgba_image read_png(std::FILE *in, const std::string &path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_stdio(&png, in))
        throw image_error("cannot read '" + path + "': " + reason_of(png));
    // libpng holds state from a successful begin until finish or free, so each way out before then
    // must call png_image_free.
    if (png.width > largest_image_side || png.height > largest_image_side) {
        png_image_free(&png);
        throw image_error("cannot read '" + path + "': " + std::to_string(png.width) + " x " +
                          std::to_string(png.height) + " is larger than " +
                          std::to_string(largest_image_side) + " x " +
                          std::to_string(largest_image_side));
    }
    // PNG_IMAGE_SIZE reads the format, so this comes before the resize; at the largest sides it
    // gives 2^30 bytes, 1 GiB.
    png.format = PNG_FORMAT_RGBA;
    rgba_image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    try {
        image.pixels.resize(PNG_IMAGE_SIZE(png));
    } catch (...) {
        png_image_free(&png);
        throw;
    }
    // The row stride of 0 means rows packed without gaps.
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        const std::string reason = reason_of(png);
        png_image_free(&png);
        throw image_error("cannot read '" + path + "': " + reason);
    }
    return image;
}

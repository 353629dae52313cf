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

rgba_image read_png(const std::vector<std::uint8_t> &bytes, const std::string &path) {
    // libpng's own report for a file that is not a PNG at all is only "Read Error"; the signature
    // check gives the user the real reason.
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0)
        throw image_error("cannot read '" + path + "': not a PNG image");
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        throw image_error("cannot read '" + path + "': " + reason_of(png));
    // A header may claim any size; past this the image is far larger than any map or picture
    // needs, and decoding it would only exhaust memory.
    constexpr png_uint_32 largest_side = 16384;
    if (png.width > largest_side || png.height > largest_side) {
        png_image_free(&png);
        throw image_error("cannot read '" + path + "': " + std::to_string(png.width) + " x " +
                          std::to_string(png.height) + " is larger than " +
                          std::to_string(largest_side) + " x " + std::to_string(largest_side));
    }
    png.format = PNG_FORMAT_RGBA;
    rgba_image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        const std::string reason = reason_of(png);
        png_image_free(&png);
        throw image_error("cannot read '" + path + "': " + reason);
    }
    return image;
}

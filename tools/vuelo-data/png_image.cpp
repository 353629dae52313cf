#include "png_image.h"

#include <png.h>

rgba_image read_png(const std::string &path) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        throw image_error("cannot read '" + path + "': " + png.message);
    png.format = PNG_FORMAT_RGBA;
    rgba_image image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
        const std::string reason = png.message;
        png_image_free(&png);
        throw image_error("cannot read '" + path + "': " + reason);
    }
    return image;
}

#include "test_files.h"

#include <png.h>

#include <stdexcept>

void write_rgb_png(const std::string &path, int width, int height, const bytes &rgb) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot write fixture " + path);
}

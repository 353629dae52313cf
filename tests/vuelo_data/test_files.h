// Small image fixtures for the image import: a PNG, or a JPEG where the name ends in ".jpg".
#pragma once

#include "support.h"

void write_rgb_png(const std::string &path, int width, int height, const bytes &rgb);
// A JPEG of one colour in four components, stored as CMYK, or as YCCK when `ycck`.
void write_cmyk_jpeg(const std::string &path, int width, int height, bool ycck);

// Writes an 8-bit RGB image; pixel(x, y) gives {r, g, b}.
struct rgb8 {
    std::uint8_t r, g, b;
};
template <typename F> void write_png(const std::string &path, int width, int height, F pixel) {
    bytes rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const rgb8 c = pixel(x, y);
            std::uint8_t *p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    write_rgb_png(path, width, height, rgb);
}

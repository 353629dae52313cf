// Decoding a PNG of any kind, held in memory, as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

struct rgba_image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels; // width x height x (r, g, b, a), top row first
};

struct image_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws image_error, with the reason, for bytes that are not a readable PNG; `path` only names
// where they came from in the message.
rgba_image read_png(const std::vector<std::uint8_t> &bytes, const std::string &path);

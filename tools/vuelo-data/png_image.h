// Decoding a PNG of any kind, read from a stream, as 8-bit RGBA.
#pragma once

#include <cstdint>
#include <cstdio>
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

// Images wider or taller than this are refused from their header, before any pixel is decoded:
// far larger than any map or picture needs, they would only exhaust memory.
constexpr std::uint32_t largest_image_side = 16384;

// Reads `in` from its signature on, no further than the image needs. Throws image_error, with the
// reason, for bytes that are not a readable PNG; `path` only names the stream in the message.
rgba_image read_png(std::FILE *in, const std::string &path);

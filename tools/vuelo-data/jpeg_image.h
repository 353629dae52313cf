// Decoding a JPEG (baseline or progressive, grey or colour), held in memory, as 8-bit RGBA.
#pragma once

#include "png_image.h"

// Throws image_error, with the reason, for bytes that are not a readable JPEG; `path` only names
// where they came from in the message.
rgba_image read_jpeg(const std::vector<std::uint8_t> &bytes, const std::string &path);

// Decoding a JPEG (baseline or progressive, grey or colour), read from a stream, as 8-bit RGBA.
#pragma once

#include "png_image.h"

// Reads `in` from its signature on, no further than the image's last row. Throws image_error,
// with the reason, for bytes that are not a readable JPEG, and for CMYK JPEGs, which are refused
// in words of their own; `path` only names the stream in the message.
rgba_image read_jpeg(std::FILE *in, const std::string &path);

// Reading a JPEG file (baseline or progressive, grey or colour) as 8-bit RGBA.
#pragma once

#include "png_image.h"

// Throws image_error, with the reason, for a file that is missing or not a readable JPEG.
rgba_image read_jpeg(const std::string &path);

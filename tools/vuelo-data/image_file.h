// Reading the user's image, PNG or JPEG, told apart by the file's first bytes.
#pragma once

#include "png_image.h"

// Throws image_error, with the reason, for a file that is missing or neither a readable PNG nor
// a readable JPEG.
rgba_image read_image(const std::string &path);

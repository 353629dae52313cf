// Reading the user's image, PNG or JPEG, told apart by the file's first bytes.
#pragma once

#include "png_image.h"

// Reads `path` once, from its start, so a pipe or a fifo works as well as a file. What is not an
// image is refused from its first bytes, an image too large from its header, and a file or
// stream from its size or once 256 MiB have come: whatever the input, the memory taken is what
// the image decodes to. Throws image_error, with the reason, for a file that is missing, a
// directory, empty (as a fifo nothing writes to reads), or neither a readable PNG nor a readable
// JPEG.
rgba_image read_image(const std::string &path);

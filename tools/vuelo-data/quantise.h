// Reducing a fitted picture to the 256-colour palette of the wave scene.
#pragma once

#include "picture.h"
#include "png_image.h"

// `image` must be picture_width x picture_height. Entry 0 stays black for the screen around the
// picture; the picture gets the other 255 entries.
picture quantise_picture(const rgba_image &image);

// A build without libjpeg (such as a cross build whose target has none) reads PNG alone.
#include "jpeg_image.h"

rgba_image read_jpeg(std::FILE *, const std::string &path) {
    throw image_error("cannot read '" + path +
                      "': this build of vuelo-data reads no JPEG; use PNG");
}

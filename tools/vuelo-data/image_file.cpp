#include "image_file.h"

#include "jpeg_image.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

rgba_image read_image(const std::string &path) {
    std::FILE *in = std::fopen(path.c_str(), "rb");
    if (!in)
        throw image_error("cannot read '" + path + "': " + std::strerror(errno));
    unsigned char start[3] = {};
    const std::size_t got = std::fread(start, 1, sizeof start, in);
    std::fclose(in);
    if (got == sizeof start && start[0] == 0xFF && start[1] == 0xD8 && start[2] == 0xFF)
        return read_jpeg(path);
    if (got == sizeof start && start[0] == 0x89 && start[1] == 'P' && start[2] == 'N')
        return read_png(path);
    throw image_error("cannot read '" + path + "': not a PNG or JPEG image");
}

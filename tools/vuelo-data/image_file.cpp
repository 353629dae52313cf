#include "image_file.h"

#include "jpeg_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <initializer_list>

namespace {

// The whole file, read once, so a pipe or a fifo works as well as a file.
std::vector<std::uint8_t> read_whole(const std::string &path) {
    std::FILE *in = std::fopen(path.c_str(), "rb");
    if (!in)
        throw image_error("cannot read '" + path + "': " + std::strerror(errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, in)) > 0;)
        bytes.insert(bytes.end(), block, block + got);
    const bool failed = std::ferror(in);
    const int error = errno;
    std::fclose(in);
    if (failed)
        throw image_error("cannot read '" + path + "': " + std::strerror(error));
    return bytes;
}

} // namespace

rgba_image read_image(const std::string &path) {
    const std::vector<std::uint8_t> bytes = read_whole(path);
    const auto starts = [&](std::initializer_list<std::uint8_t> magic) {
        return bytes.size() >= magic.size() &&
               std::equal(magic.begin(), magic.end(), bytes.begin());
    };
    if (starts({0xFF, 0xD8, 0xFF}))
        return read_jpeg(bytes, path);
    if (starts({0x89, 'P', 'N', 'G'}))
        return read_png(bytes, path);
    throw image_error("cannot read '" + path + "': not a PNG or JPEG image");
}

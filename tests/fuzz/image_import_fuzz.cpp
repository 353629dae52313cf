// vuelo-data's image import on any file: it is read as a PNG and, when that succeeds, resampled
// as for a landscape tile (--heightmap) and fitted as for a wave picture (--picture). A file that
// is not a readable PNG must give an error, never a crash.
//
// The work an input costs is bounded: a header claiming more than `largest_decoded` pixels is
// not decoded (one claiming more than the reader takes still reaches its refusal), nor is a file
// with a chunk longer than itself (see too_large_to_decode); the resampling goes to a small tile
// and picture, since its cost grows with both sides' pixels. The fixed-size steps after it (the
// landscape from a whole tile, the quantiser on a whole picture) do not depend on the file's size
// and are left to their tests. The reader takes the bytes from a stream in memory, so nothing is
// written and nothing is left behind however the fuzzer ends.
#include "fuzz_check.h"
#include "png_image.h"
#include "resample.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t largest_decoded = 64 * 64;
constexpr int tile_side = 32;
constexpr int picture_width = 40, picture_height = 30; // the wave picture's proportions

const std::string image_path = "fuzzed.png"; // the name the reader's messages give the input

std::uint32_t big_endian_at(const std::uint8_t *p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// A header chunk at the start claiming more pixels than `largest_decoded` (and no more than the
// reader takes), or a chunk claiming more bytes than the whole file: libpng allocates a chunk's
// claimed length before reading it, up to 2 GB, which costs nothing while untouched but fills
// the address sanitizer's shadow memory until the fuzzer runs out of memory.
bool too_large_to_decode(const std::uint8_t *data, std::size_t size) {
    if (size >= 24 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        const std::uint32_t width = big_endian_at(data + 16), height = big_endian_at(data + 20);
        const bool refused = width > largest_image_side || height > largest_image_side;
        if (!refused && std::uint64_t{width} * height > largest_decoded)
            return true;
    }
    for (std::size_t at = 8; at + 8 <= size;) {
        const std::uint32_t length = big_endian_at(data + at);
        if (length > size)
            return true;
        at += std::size_t{length} + 12;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (too_large_to_decode(data, size))
        return 0;
    std::vector<std::uint8_t> bytes(data, data + size);
    std::FILE *in = fmemopen(bytes.data(), bytes.size(), "rb");
    check(in != nullptr);
    rgba_image image;
    try {
        image = read_png(in, image_path);
    } catch (const image_error &error) {
        std::fclose(in);
        check(std::string(error.what()).find(image_path) != std::string::npos);
        return 0;
    }
    std::fclose(in);
    check(image.width > 0 && image.height > 0 &&
          image.pixels.size() == std::size_t(image.width) * image.height * 4);
    check(resample_wrapping_grey(image, tile_side).size() == std::size_t(tile_side) * tile_side);
    const rgba_image fitted = fit_image(image, picture_width, picture_height);
    check(fitted.width == picture_width && fitted.height == picture_height &&
          fitted.pixels.size() == std::size_t(picture_width) * picture_height * 4);
    return 0;
}

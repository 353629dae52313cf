// vuelo-data's image import on any file: it is read as a PNG and, when that succeeds, made into a
// landscape tile (--heightmap) and a wave picture (--picture). A file that is not a readable PNG
// must give an error, never a crash.
#include "fuzz_check.h"
#include "landscape.h"
#include "map.h"
#include "picture.h"
#include "png_image.h"
#include "quantise.h"
#include "resample.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

std::string image_path;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    image_path = (std::filesystem::temp_directory_path() /
                  ("vuelo-fuzz-image-" + std::to_string(getpid()) + ".png"))
                     .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    std::FILE *out = std::fopen(image_path.c_str(), "wb");
    check(out && std::fwrite(data, 1, size, out) == size && std::fclose(out) == 0);
    rgba_image image;
    try {
        image = read_png(std::vector<std::uint8_t>(data, data + size), image_path);
    } catch (const image_error &error) {
        check(std::string(error.what()).find(image_path) != std::string::npos);
        return 0;
    }
    check(image.width > 0 && image.height > 0 &&
          image.pixels.size() == std::size_t(image.width) * image.height * 4);
    const landscape land = landscape_from_heights(resample_wrapping_grey(image, map_side));
    check(land.heights.size() == map_cells);
    const picture pic = quantise_picture(fit_image(image, picture_width, picture_height));
    check(pic.pixels.size() == std::size_t(picture_width) * picture_height);
    return 0;
}

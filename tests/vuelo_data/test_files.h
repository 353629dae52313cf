// Scratch directories, small PNG fixtures and runs of the vuelo-data program.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

using bytes = std::vector<std::uint8_t>;

std::string make_temp_dir();
bytes read_bytes(const std::string &path);
void write_bytes(const std::string &path, const bytes &content);
// Names of the entries of a directory, sorted.
std::vector<std::string> list_dir(const std::string &dir);

void write_rgb_png(const std::string &path, int width, int height, const bytes &rgb);

// Writes an 8-bit RGB PNG; pixel(x, y) gives {r, g, b}.
struct rgb8 {
    std::uint8_t r, g, b;
};
template <typename F> void write_png(const std::string &path, int width, int height, F pixel) {
    bytes rgb(static_cast<std::size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const rgb8 c = pixel(x, y);
            std::uint8_t *p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
        }
    write_rgb_png(path, width, height, rgb);
}
struct run_result {
    int status; // exit status, -1 if the program did not exit normally
    std::string err;
};
run_result run_vuelo_data(const std::vector<std::string> &args);

// Files the PC writes (frames, recordings) appear whole or not at all: they are written under a
// temporary name beside their place and renamed into it once complete. Any thread may write one.
#pragma once

#include <cstdio>
#include <string>

struct output_file {
    std::string path;
    std::string temporary;
    std::FILE *stream;
};

// Each returns an empty string, or one line that names the file and says why it could not be
// written; a file that could not be written leaves nothing behind.
[[nodiscard]] std::string open_output_file(const std::string &path, output_file &file);
// Closes the stream and puts the file in its place.
[[nodiscard]] std::string close_output_file(output_file &file);
[[nodiscard]] std::string write_failure(const std::string &path, int error);
// Closes the stream and removes what was written.
void discard_output_file(output_file &file);

// A 320 x 200 indexed PNG of `pixels` whose PLTE is the DAC, each 6-bit component widened to 8.
[[nodiscard]] std::string write_indexed_png(const std::string &path, const unsigned char *pixels,
                                            const unsigned char dac[256][3]);
[[nodiscard]] std::string write_bytes(const std::string &path, const void *bytes, std::size_t size);

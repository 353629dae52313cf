// Files the PC writes (frames, recordings) appear whole or not at all: they are written under a
// temporary name and renamed into place once complete.
#pragma once

#include <cstdio>
#include <string>

struct output_file {
    std::string path;
    std::string temporary;
    std::FILE *stream;
};

// Both end the program with status 2 and a message naming the file when the disk refuses.
output_file open_output_file(const std::string &path);
void close_output_file(output_file &file);

// A 320 x 200 indexed PNG of `pixels` whose PLTE is the DAC, each 6-bit component widened to 8.
void write_indexed_png(const std::string &path, const unsigned char *pixels,
                       const unsigned char dac[256][3]);
void write_bytes(const std::string &path, const void *bytes, std::size_t size);

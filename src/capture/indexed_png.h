// Frames as indexed PNGs whose PLTE is the DAC, each 6-bit component widened to 8, with text
// chunks (tEXt) where given: 320 x 200, or the hd view's picture at its size.
#pragma once

#include "capture/output_file.h"
#include "mode13h.h"

#include <string>
#include <vector>

// A tEXt chunk: a keyword of 1 to 79 Latin-1 characters and its text.
struct text_chunk {
    std::string keyword, text;
};

// Appends the PNG, its text chunks before the pixels, to an open file; a failure is kept in the
// file, as a failed write is.
void put_indexed_png(output_file &file, const unsigned char *pixels,
                     const unsigned char dac[256][3], const std::vector<text_chunk> &texts = {},
                     int width = screen_width, int height = screen_height);
// An empty string, or one line naming the file and saying why it could not be written.
[[nodiscard]] std::string write_indexed_png(const std::string &path, const unsigned char *pixels,
                                            const unsigned char dac[256][3],
                                            int width = screen_width, int height = screen_height);

// Frames as indexed PNGs whose PLTE is the DAC, each 6-bit component widened to 8: 320 x 200, or
// the hd view's picture at its size.
#pragma once

#include "capture/output_file.h"
#include "mode13h.h"

#include <string>

// Appends the PNG to an open file; a failure is kept in the file, as a failed write is.
void put_indexed_png(output_file &file, const unsigned char *pixels,
                     const unsigned char dac[256][3], int width = screen_width,
                     int height = screen_height);
// An empty string, or one line naming the file and saying why it could not be written.
[[nodiscard]] std::string write_indexed_png(const std::string &path, const unsigned char *pixels,
                                            const unsigned char dac[256][3],
                                            int width = screen_width, int height = screen_height);

// The run as an animated GIF: every kept frame with its own palette as a local colour map, so the
// colours are exactly those of the screen; which frames are kept, and their delays, gif_delays.h
// says. Frames are encoded on the output workers; the file is the same on any number of them.
#pragma once

#include "mode13h.h"

#include <cstdint>
#include <string>

// Frames of width x height pixels, their rows `pitch` bytes apart: 320 x 200, or the hd view's.
void gif_start(const std::string &path, int width = screen_width, int height = screen_height,
               int pitch = screen_width);
// `time_us` is when the frame was shown, in microseconds from any fixed start.
void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]);

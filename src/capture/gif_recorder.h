// The run as an animated GIF: every kept frame with its own palette as a local colour map, so the
// colours are exactly those of the screen, scaled up by repeating whole rows and columns
// (nearest_scale.h); which frames are kept, and their delays, gif_delays.h says. Frames are
// encoded on the output workers; the file is the same on any number of them.
#pragma once

#include <cstdint>
#include <string>

// `width` x `height`: the GIF's size, at least the screen's.
void gif_start(const std::string &path, int width, int height);
// `time_us` is when the frame was shown, in microseconds from any fixed start.
void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]);

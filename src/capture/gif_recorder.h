// The run as an animated GIF: every kept frame with its own palette as a local colour map, so the
// colours are exactly those of the screen. Browsers stretch delays under 2/100 s, so frames that
// come sooner than that after the last kept one are left out and the delays follow the frames'
// times. Frames are encoded on the output workers; the file is the same on any number of them.
#pragma once

#include <cstdint>
#include <string>

void gif_start(const std::string &path);
// `time_us` is when the frame was shown, in microseconds from any fixed start.
void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]);

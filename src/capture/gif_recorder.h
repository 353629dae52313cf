// The run as an animated GIF: every kept frame with its own palette as a local colour map, so the
// colours are exactly those of the screen, scaled up by repeating whole rows and columns
// (nearest_scale.h); which frames are kept, and their delays, gif_delays.h says. Frames are
// encoded on the output workers; the file is the same on any number of them.
#pragma once

#include "capture/recording_file.h"
#include "mode13h.h"

#include <cstdint>
#include <string>

// A GIF of `width` x `height` pixels of frames of source_width x source_height, their rows
// `source_pitch` bytes apart: the 320 x 200 frame scaled up to at least its size, or the hd
// view's picture as it is. One GIF at a time, from its start to its finish.
void gif_start(const recording_target &target, int width, int height,
               int source_width = screen_width, int source_height = screen_height,
               int source_pitch = screen_width);
// `time_us` is when the frame was shown, in microseconds from any fixed start.
void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]);
// The recording ended at `end_us`, on the frames' clock: puts the last frame in and completes the
// file (recording_end).
void gif_finish(long long end_us);

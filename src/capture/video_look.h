// The screen as a .mp4 shows it with --record-look: drawn at the video's size in the window's
// look, as the window draws it. sharp scales each pixel up to a whole number of pixels, at least
// the video's size, then linearly down to it, so every mode 13h row is as tall as the next; crt
// lays its mask (crt_mask.h) on the whole multiple first. Without --record-look the .mp4 is
// scaled by nearest neighbour, as the pixels look.
#pragma once

#include "command_line/options.h"

#include <cstdint>
#include <vector>

// Where each place of the picture along one direction samples the whole multiple: between two of
// its places, `weight` 256ths of the way from `first` to `second`.
struct look_sample {
    int first, second, weight;
};

struct video_look {
    int width, height;          // of the picture drawn
    int multiple_x, multiple_y; // screen pixels a mode 13h pixel is in the whole multiple
    bool crt;
    std::vector<look_sample> columns, rows;
};

// For a picture of `width` x `height` (at least the screen's) in `look`, sharp or crt.
video_look plan_look(int width, int height, picture_look look);
// Draws the screen's `pixels`, each index of `colours` (0RGB), as `look` plans, into `rows` of
// `stride` bytes.
void draw_look(const video_look &look, const std::uint32_t colours[256], const std::uint8_t *pixels,
               std::uint8_t *rows, int stride);

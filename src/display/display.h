// The video mode, the off-screen frame, its copies to and from the screen, the two drawing
// primitives and the palette upload: the only code that touches the video BIOS or video memory.
#pragma once

#include "numeric.h"
#include "pc/pixel_sources.h"

void set_video_mode(int16 mode);
void put_pixel(int16 x, int16 y, uint8 colour);
// Where pixels are inspected, `source` becomes the source of the byte put_pixel(x, y, ...) writes.
void mark_pixel(int16 x, int16 y, const pixel_source &source);
// Each point drawn is marked with `source` when one is given.
void draw_line(int16 x1, int16 y1, int16 x2, int16 y2, uint8 colour,
               const pixel_source *source = nullptr);
void present_frame();
void capture_screen();
void set_palette(const uint8 *table, int16 divisor);

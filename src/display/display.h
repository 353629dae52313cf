// The video mode, the off-screen frame, its copies to and from the screen, the two drawing
// primitives and the palette upload: the only code that touches the video BIOS or video memory.
#pragma once

#include "numeric.h"

void set_video_mode(int16 mode);
void put_pixel(int16 x, int16 y, uint8 colour);
void draw_line(int16 x1, int16 y1, int16 x2, int16 y2, uint8 colour);
void present_frame();
void capture_screen();
void set_palette(const uint8 *table, int16 divisor);

// How each pixel of the frame was drawn, kept by the demo's drawing while pixels are inspected
// (--inspect): every writer of the frame puts down, beside each byte it writes, which drawing
// wrote it and what that drawing computed for it. Without --inspect nothing is kept.
#pragma once

#include <cstdint>
#include <vector>

enum class pixel_writer : std::uint8_t { none, terrain, sky, cube, wave };

struct pixel_source {
    pixel_writer by = pixel_writer::none; // none: not written since the last mode set
    long frame = 0;                       // the frame whose drawing wrote it
    // The landscape: the row step (0 is screen row 200), the column's sample that ended the march
    // (0 at t = 1.0) and t after its step, the ray's height there, the map cell, its height and
    // colour byte, the mode.
    double t = 0.0;
    std::int16_t row_step = 0, step = 0, ray_height = 0, height = 0, colour = 0, mode = 0;
    std::uint8_t cell[2] = {0, 0};
    std::int16_t line[4] = {0, 0, 0, 0};         // the cube: the segment's ends as drawn
    std::int16_t picture[2] = {0, 0}, shift = 0; // the wave: where in the picture, the row's shift
};

// The 64,000 sources of the frame buffer's bytes, or null when no pixel is inspected.
pixel_source *pc_pixel_sources();
// The map height under each column's ray at every sample of its march, column after column, of
// the last inspected landscape (for drawing a column's cross-section). Its writer, the landscape's
// traced march, sizes it: the screen's width times a column's samples; empty until then.
std::vector<std::uint8_t> &pc_column_heights();
// The number of the frame being drawn, the next one to be presented (1 for the first).
long pc_frame_drawn();
// The next frame to be presented has inspected pixels, so its drawing keeps everything.
bool pc_frame_inspected();
// From now on every writer keeps the sources of what it writes (the inspector asks for it); a
// mode set clears them to `none`.
void pc_keep_pixel_sources();
// Inside the PC: a mode set cleared the screen, so every pixel is written by nobody again.
void pc_clear_pixel_sources();

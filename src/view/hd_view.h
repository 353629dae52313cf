// The hd view: the demo's pictures drawn at an output's own size with square pixels, beside the
// exact 320 x 200 frame, which stays the reference and is computed as ever. The original's picture
// is 4:3 (a mode 13h pixel is 1.2 times as tall as wide): an output wider than that sees the same
// projection widened, more columns left and right of the original 320, which stay its centre; a
// taller one shows the 4:3 picture across its width, with bars of colour 0 above and below.
#pragma once

#include "mode13h.h"

#include <algorithm>
#include <cstddef>

// The largest output (8K UHD), the widest shape, and the size of a view nobody sized.
constexpr int hd_max_width = 7680, hd_max_height = 4320;
constexpr int hd_widest = 16; // times as wide as tall
constexpr int hd_default_width = 1920, hd_default_height = 1080;

// The original picture with square pixels: 320 x 240.
constexpr int reference_height = 240;

struct hd_view {
    int width, height; // of the output, in pixels
    int top, rows;     // the picture's rows, from `top`: all of them, or fewer between bars
    // From one row to the next in memory: the width rounded up to 64 pixels, so that the
    // landscape's march can split the columns between cores a cache line apart.
    int pitch;
};

constexpr int hd_pitch_unit = 64;

// The view of a width x height output, both from 1 to the limits above, at most hd_widest times
// as wide as tall.
constexpr hd_view hd_view_of(int width, int height) {
    const bool wider = long{width} * reference_height >= long{height} * screen_width;
    // At least one row, however narrow.
    const int rows =
        wider ? height
              : std::max(1, static_cast<int>(long{width} * reference_height / screen_width));
    return {width, height, (height - rows) / 2, rows,
            (width + hd_pitch_unit - 1) / hd_pitch_unit * hd_pitch_unit};
}

// Output pixels per column of the original; one of its rows is 1.2 times as many.
constexpr double hd_scale(const hd_view &view) {
    return double(view.rows) / reference_height;
}

// Where a point of the original screen, x columns and y rows from its top left corner, lands.
constexpr double hd_x(const hd_view &view, double x) {
    return view.width / 2.0 + (x - screen_width / 2) * hd_scale(view);
}
constexpr double hd_y(const hd_view &view, double y) {
    return view.top + y * view.rows / screen_height;
}

// Where a point of the output lies on the original screen: hd_x and hd_y undone.
constexpr double hd_column(const hd_view &view, double x) {
    return (x - view.width / 2.0) / hd_scale(view) + screen_width / 2;
}
constexpr double hd_row(const hd_view &view, double y) {
    return (y - view.top) * screen_height / view.rows;
}

// The bytes the view takes: its picture, and the landscape march's tables for it (each column's
// across coordinates and their fractions, three bytes a column and step, and four bytes a height
// and step for the rows below it), with at most one step a row and a block of steps to spare.
constexpr std::size_t hd_view_bytes(const hd_view &view) {
    const std::size_t steps = std::size_t(view.rows) + 64;
    return std::size_t(view.pitch) * view.height + std::size_t(view.pitch) * steps * 3 +
           steps * 256 * 4;
}

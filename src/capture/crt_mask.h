// The crt look's mask, laid over the picture scaled to a whole number of screen pixels for each
// mode 13h pixel by multiplying: each mode 13h row's last screen row darker, as between a CRT's
// scanlines, and the columns in turn redder, greener and bluer, as its shadow mask.
#pragma once

#include <cstdint>

// The mask's 0xAARRGGBB at (x, y) of a picture whose mode 13h rows are `row_height` rows tall.
constexpr std::uint32_t crt_mask_pixel(int x, int y, int row_height) {
    constexpr std::uint32_t triad[3] = {0xFFFFD0D0u, 0xFFD0FFD0u, 0xFFD0D0FFu};
    return row_height > 1 && y % row_height == row_height - 1 ? 0xFF606060u : triad[x % 3];
}

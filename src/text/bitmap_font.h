// A 5 x 7 pixel font of capitals, digits and a little punctuation: the wave picture's lettering,
// and the messages the window draws over the picture.
#pragma once

#include <functional>
#include <string>

constexpr int glyph_width = 5;
constexpr int glyph_height = 7;

// Width in pixels of `text` drawn at `scale` with one scaled pixel between glyphs.
int text_width(const std::string &text, int scale);

// Calls plot(x, y) for every pixel of `text` with its top left corner at (left, top); lower case
// draws as upper case, and characters the font lacks draw as blanks.
void draw_text(const std::string &text, int left, int top, int scale,
               const std::function<void(int, int)> &plot);

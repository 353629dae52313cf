// A 5 x 7 pixel font of capitals, lower case, digits and punctuation: the wave picture's
// lettering, and the text the window draws over the picture. Text is UTF-8; each character is one
// glyph of the same width.
#pragma once

#include <functional>
#include <string>

constexpr int glyph_width = 5;
constexpr int glyph_height = 7;  // capitals and digits, from the top to the baseline
constexpr int glyph_descent = 1; // rows below the baseline that tails (g, p, comma) reach

// The number of characters of UTF-8 `text`, each a glyph (a malformed byte counts as one).
std::size_t text_length(const std::string &text);

// Width in pixels of `text` drawn at `scale` with one scaled pixel between glyphs.
int text_width(const std::string &text, int scale);

// Calls plot(x, y) for every pixel of `text` with its top left corner at (left, top), tails below
// the baseline included; characters the font lacks draw as blanks.
void draw_text(const std::string &text, int left, int top, int scale,
               const std::function<void(int, int)> &plot);

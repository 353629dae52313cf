// The bitmap font: characters counted and drawn as UTF-8, lower case of its own with tails below
// the baseline that capitals never reach, and characters it lacks as blanks of the same width.
#include "text/bitmap_font.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using pixels = std::set<std::pair<int, int>>;

pixels drawn(const std::string &text, int scale = 1) {
    pixels out;
    draw_text(text, 0, 0, scale, [&](int x, int y) { out.insert({x, y}); });
    return out;
}

int lowest(const pixels &p) {
    int y = -1;
    for (const auto &pixel : p)
        y = std::max(y, pixel.second);
    return y;
}

TEST(bitmap_font, counts_characters_not_bytes) {
    const struct {
        const char *text;
        std::size_t length;
    } cases[] = {{"", 0},
                 {"vuelo", 5},
                 {"\u00b7 & \u00bf", 5},
                 {"vuelo \u2013 flight", 14},
                 {"\xA8", 1},     // a code page 437 byte is no UTF-8: one character it lacks
                 {"\xE2\x80", 2}, // a sequence cut short
                 {"a\xF0\x9F\x98\x80", 2}}; // a character outside the font still takes a place
    for (const auto &c : cases) {
        EXPECT_EQ(text_length(c.text), c.length) << c.text;
        EXPECT_EQ(text_width(c.text, 3), c.length ? int(c.length) * 18 - 3 : 0) << c.text;
    }
}

TEST(bitmap_font, lower_case_is_its_own_and_only_tails_go_below_the_baseline) {
    EXPECT_NE(drawn("a"), drawn("A"));
    EXPECT_NE(drawn("vuelo"), drawn("VUELO"));
    for (const char *text : {"VUELO", "320X200 IN 256 COLOURS", "abcdefhiklmnorstuvwxz"})
        EXPECT_EQ(lowest(drawn(text)), glyph_height - 1) << text;
    for (const char *text : {"g", "j", "p", "q", "y", ","})
        EXPECT_EQ(lowest(drawn(text, 2)), 2 * (glyph_height + glyph_descent) - 1) << text;
}

TEST(bitmap_font, what_the_font_lacks_is_a_blank_in_its_place) {
    EXPECT_TRUE(drawn("\xA8").empty());
    EXPECT_TRUE(drawn("\u00e9").empty());
    pixels shifted;
    for (const auto &pixel : drawn("b"))
        shifted.insert({pixel.first + 2 * (glyph_width + 1), pixel.second});
    EXPECT_EQ(drawn("\xA8\u00e9"
                    "b"),
              shifted);
}

} // namespace

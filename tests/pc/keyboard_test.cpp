#include "pc/dos_keyboard.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using bytes = std::vector<std::uint8_t>;

TEST(keyboard_cp437, typed_text_becomes_the_bytes_a_dos_keyboard_gives) {
    const struct {
        const char *text;
        bytes expected;
    } cases[] = {
        {"\u00b7", {0xFA}}, // middle dot: mode 1
        {"&", {0x26}},      // mode 2
        {"\u00bf", {0xA8}}, // inverted question mark: mode 3
        {"\u2219", {0xF9}}, // the bullet operator next to the middle dot
        {"a\u00f1\u00e9\u00c7", {'a', 0xA4, 0x82, 0x80}},
        {"\u2592\u256c\u00a0", {0xB1, 0xCE, 0xFF}},
        {"\u263a\u2302", {0x01, 0x7F}}, // glyphs of the control bytes
        {"\u20ac\u00e3x", {'x'}},       // no euro sign or a-tilde in code page 437
        {"\xff\xc3", {}},               // broken UTF-8 types nothing
    };
    for (const auto &c : cases)
        EXPECT_EQ(cp437_from_utf8(c.text), c.expected) << c.text;
}

TEST(keyboard_cp437, every_byte_but_0_is_reachable_from_its_character) {
    int reachable = 0;
    for (char32_t point = 1; point < 0x10000; ++point)
        if (cp437_byte(point) >= 0)
            ++reachable;
    EXPECT_EQ(reachable, 255);
    EXPECT_EQ(cp437_byte(0), -1);
}

} // namespace

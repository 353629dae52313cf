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

constexpr held_keys alone{}, alt{true, false}, ctrl{false, true}, ctrl_alt{true, true};

// Each key by its place, as the window (USB HID usage) and the page (code name) give it.
TEST(keyboard_keys, each_key_types_what_dos_reads_from_either_host) {
    const struct {
        int usage;
        const char *code;
        held_keys held;
        bytes expected;
    } cases[] = {
        {0x3A, "F1", alone, {0xFA}}, // F1-F3: the mode keys
        {0x3B, "F2", alone, {0x26}},
        {0x3C, "F3", alt, {0xA8}}, // Alt changes only the letters and digits
        {0x29, "Escape", alone, {0x1B}},
        {0x28, "Enter", alone, {0x0D}},
        {0x58, "NumpadEnter", alone, {0x0D}},
        {0x2A, "Backspace", alone, {0x08}},
        {0x2B, "Tab", alone, {0x09}},
        {0x52, "ArrowUp", alone, {0, 0x48}},
        {0x50, "ArrowLeft", alt, {0, 0x4B}},
        {0x4C, "Delete", alone, {0, 0x53}},
        {0x43, "F10", alone, {0, 0x44}},
        {0x44, "F11", alone, {0, 0x85}}, // past F10 the scan codes jump
        {0x45, "F12", alone, {}},        // the window's screenshot key, nothing for DOS
        {0x0F, "KeyL", alt, {0, 0x26}},  // Alt+L: mode 2, as & is
        {0x14, "KeyQ", alt, {0, 0x10}},  // the first of each row
        {0x04, "KeyA", alt, {0, 0x1E}},
        {0x1D, "KeyZ", alt, {0, 0x2C}},
        {0x10, "KeyM", alt, {0, 0x32}}, // the last of the bottom row
        {0x1E, "Digit1", alt, {0, 0x78}},
        {0x26, "Digit9", alt, {0, 0x80}},
        {0x27, "Digit0", alt, {0, 0x81}}, // 0 comes after 9, as on the keyboard
        {0x0F, "KeyL", alone, {}},        // a character key alone types its character instead
        {0x06, "KeyC", ctrl, {0x03}},
        {0x48, "Pause", ctrl, {0x03}}, // Ctrl-Break
        {0x48, "Pause", alone, {}},
        {0x06, "KeyC", ctrl_alt, {0x03}},
        {0x0F, "KeyL", ctrl_alt, {}}, // Ctrl holds back everything else
        {0x3A, "F1", ctrl, {}},
        {0x33, "Semicolon", alt, {}}, // no scan code of its own in the table
    };
    for (const auto &c : cases) {
        EXPECT_EQ(dos_key_bytes(c.usage, c.held), c.expected) << c.code;
        EXPECT_EQ(dos_key_bytes(c.code, "", c.held), c.expected) << c.code;
    }
}

// The page's name of the key the window gives by its usage, for the keys the table knows alone.
TEST(keyboard_keys, each_usage_has_the_code_name_the_page_gives) {
    const struct {
        int usage;
        const char *code;
    } cases[] = {
        {0x04, "KeyA"},  {0x1D, "KeyZ"}, {0x1E, "Digit1"}, {0x26, "Digit9"}, {0x27, "Digit0"},
        {0x48, "Pause"}, {0x3E, "F5"},   {0x44, "F11"},    {0x4A, "Home"},   {0x58, "NumpadEnter"},
        {0x03, ""},      {0x45, ""},                  // F12
        {0x33, ""},      {-1, ""},       {0x104, ""}, // past the usages, A's plus 256
    };
    for (const auto &c : cases)
        EXPECT_EQ(key_code_name(c.usage), c.code) << c.usage;
}

// The page also types the character a key names when the table has nothing for the key.
TEST(keyboard_keys, a_page_key_naming_one_character_types_it) {
    const struct {
        const char *code, *key;
        held_keys held;
        bytes expected;
    } cases[] = {
        {"KeyL", "l", alone, {'l'}},
        {"KeyL", "L", alt, {0, 0x26}},  // the place wins over the character
        {"Digit1", "&", alone, {0x26}}, // a French keyboard's &
        {"Period", "\u00b7", alone, {0xFA}},
        {"Equal", "\u00bf", alt, {0xA8}},
        {"Semicolon", "\u00f1", alone, {0xA4}},
        {"Space", " ", alone, {' '}},
        {"KeyE", "\u20ac", alone, {}}, // no euro sign in code page 437
        {"KeyR", "r", ctrl, {}},       // the browser's Ctrl-R, nothing for DOS
        {"Pause", "Cancel", ctrl, {0x03}},
        {"Enter", "Enter", alone, {0x0D}},
        {"ShiftLeft", "Shift", alone, {}},
        {"BracketLeft", "Dead", alone, {}},
        {"", "Unidentified", alone, {}},
        {"KeyA", "a\u0301", alone, {}}, // two code points are no one character
    };
    for (const auto &c : cases)
        EXPECT_EQ(dos_key_bytes(c.code, c.key, c.held), c.expected) << c.code << " " << c.key;
}

} // namespace

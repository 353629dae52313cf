// The PC keyboard as DOS reads it, the one table for every host: typed characters as their bytes
// in code page 437, and the keys that type no character (function keys, arrows, Alt with a letter
// or digit, Ctrl-C) as the bytes DOS gives for them. A key is named by its place on the keyboard:
// the window gives its USB HID usage (which SDL's scancodes are), the page its UI Events `code`.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// What a console message gets when nobody is there to answer it (no window, no terminal): Enter.
constexpr std::uint8_t unanswered_key = 0x0D;

using key_bytes = std::vector<std::uint8_t>;

// The modifiers held with a key (AltGr counts as neither).
struct held_keys {
    bool alt = false;
    bool ctrl = false;
};

// What DOS reads for the key with USB HID keyboard usage `usage` held with `held`: one byte, or 0
// and a scan code for an extended key. Empty for a key that types no such byte; a character key
// without Alt or Ctrl types its character, which the window takes as text (cp437_from_utf8).
key_bytes dos_key_bytes(int usage, held_keys held);

// The same for a key the page names by its KeyboardEvent `code` and `key`: a key the table does not
// know, whose `key` is one character, types that character unless Ctrl is held.
key_bytes dos_key_bytes(std::string_view code, std::string_view key, held_keys held);

// The UI Events `code` name of the key at USB HID usage `usage` (the page's name for the key the
// window gives by its scancode), or "" for a key the table does not know.
std::string key_code_name(int usage);

// The byte that shows `code_point`, or -1 when code page 437 has no such character.
int cp437_byte(char32_t code_point);
// Each character of UTF-8 `text` that code page 437 has, as its byte; the others are dropped.
std::vector<std::uint8_t> cp437_from_utf8(const char *text);

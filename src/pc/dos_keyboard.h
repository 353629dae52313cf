// Typed characters as the bytes a DOS keyboard with code page 437 gives for them.
#pragma once

#include <cstdint>
#include <vector>

// What a console message gets when nobody is there to answer it (no window, no terminal): Enter.
constexpr std::uint8_t unanswered_key = 0x0D;

// The byte that shows `code_point`, or -1 when code page 437 has no such character.
int cp437_byte(char32_t code_point);
// Each character of UTF-8 `text` that code page 437 has, as its byte; the others are dropped.
std::vector<std::uint8_t> cp437_from_utf8(const char *text);

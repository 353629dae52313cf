// A key from the terminal, for console messages shown before there is a window.
#pragma once

#include <cstdint>

// Says "press a key" in a line on standard error when that is a terminal, then reads one byte in
// raw mode, with the terminal's mode restored before it returns; what else the key sent (the rest
// of an escape sequence) is dropped. Enter when standard input is no terminal.
std::uint8_t read_terminal_key();

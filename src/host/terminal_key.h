// A key from the terminal, for console messages shown before there is a window.
#pragma once

#include <cstdint>

// One byte read in raw mode, with the terminal's mode restored before it returns; what else the
// key sent (the rest of an escape sequence) is dropped. Enter when standard input is no terminal.
std::uint8_t read_terminal_key();

// Landscape seeds as people write them: a whole decimal number from 0 to 2^64 - 1, digits only.
#pragma once

#include <cstdint>
#include <string>

// Reads `text` into `seed`. Returns "", or the one-line reason it is no seed (leaving `seed`).
std::string parse_seed(const std::string &text, std::uint64_t &seed);

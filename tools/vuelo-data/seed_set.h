// vuelo-data's reading of a seed and making of its set, for other programs (vuelo's --seed), so
// that a seed means the same bytes to both, and its journal's end, so that no program reads half
// of two sets. Each returns "" or the one-line reason it failed.
#pragma once

#include <cstdint>
#include <string>

std::string read_seed(const std::string &text, std::uint64_t &seed);
std::string write_seed_set(std::uint64_t seed, const std::string &dir);
// Moves into `dir` the rest of a set that a stopped run left waiting there, if there is one.
std::string place_waiting_set(const std::string &dir);

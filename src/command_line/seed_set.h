// The data set of a seed, as `vuelo-data DIR --seed N` makes it, for --seed and --moment.
#pragma once

#include <cstdint>
#include <string>

// vuelo-data's own reading of a seed and making of its set: defined beside vuelo-data's generator
// (tools/vuelo-data/seed_set.cpp), which every build of the program links, so that a seed means
// the same bytes to both. Each returns "" or the one-line reason it failed.
std::string read_seed(const std::string &text, std::uint64_t &seed);
std::string write_seed_set(std::uint64_t seed, const std::string &dir);

// The directory holding the set of `seed`: $XDG_CACHE_HOME/vuelo/seed-N (~/.cache/vuelo/seed-N),
// made there the first time and reused after; where that cannot be written, a temporary
// directory removed when the program ends. Returns "" and sets `dir`, or why no set could be made.
std::string seed_data_dir(std::uint64_t seed, std::string &dir);

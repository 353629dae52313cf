// The data set of a seed, as `vuelo-data DIR --seed N` makes it, for --seed and --moment.
#pragma once

#include "vuelo-data/seed_set.h"

#include <cstdint>
#include <string>

// The directory holding the set of `seed`: $XDG_CACHE_HOME/vuelo/seed-N (~/.cache/vuelo/seed-N),
// made there the first time and reused after; where that cannot be written, a temporary
// directory removed when the program ends. Returns "" and sets `dir`, or why no set could be made.
std::string seed_data_dir(std::uint64_t seed, std::string &dir);

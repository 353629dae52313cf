// The page's data sets: made in the browser by vuelo-data's own generator and written where the
// demo reads them, so a seed gives the same bytes as `vuelo-data DIR --seed N`.
#include "data_set.h"
#include "seed.h"
#include "write_files.h"

#include <emscripten.h>

#include <cstdio>

// Makes the set of `seed` (the text of vuelo-data's --seed) in `dir`. Returns 0, or 2 after a
// one-line message on standard error, as vuelo-data does for a bad seed.
extern "C" EMSCRIPTEN_KEEPALIVE int vuelo_make_data_set(const char *seed, const char *dir) {
    data_options options;
    if (const std::string error = parse_seed(seed, options.seed); !error.empty()) {
        std::fprintf(stderr, "vuelo-data: %s\n", error.c_str());
        return 2;
    }
    try {
        write_data_set(generate_data_set(options.seed), dir);
    } catch (const write_error &error) {
        std::fprintf(stderr, "vuelo-data: %s\n", error.what());
        return 2;
    }
    return 0;
}

/*
 * Wraps seed parsing and the making and finishing of a data set so that write errors come back as
 * text.
 */
#include "seed_set.h"

#include "data_set.h"
#include "seed.h"
#include "write_files.h"

std::string read_seed(const std::string &text, std::uint64_t &seed) {
    return parse_seed(text, seed);
}

std::string write_seed_set(std::uint64_t seed, const std::string &dir) {
    // Only write_error becomes text; other exceptions pass through to the caller.
    try {
        write_data_set(generate_data_set(seed), dir);
    } catch (const write_error &error) {
        return error.what();
    }
    return "";
}

std::string place_waiting_set(const std::string &dir) {
    try {
        finish_data_set(dir);
    } catch (const write_error &error) {
        return error.what();
    }
    return "";
}

// Writing a data set so that a directory never holds half of one.
#pragma once

#include "data_set.h"

#include <stdexcept>
#include <string>

struct write_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Creates `dir` if needed, writes every file under a temporary name, and renames them into place
// only once all are written. On failure the temporary files are removed and write_error thrown.
void write_data_set(const data_set &set, const std::string &dir);

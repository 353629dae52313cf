// Writing a data set so that a directory never holds half of one.
#pragma once

#include "data_set.h"

#include <stdexcept>
#include <string>

struct write_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Creates `dir` if needed, writes every file as an unnamed (or private) file beside its place, and
// names them only once all are written, all or none: when one cannot take its name, those before
// it are put back as they were, nothing is left behind, and write_error names that file.
void write_data_set(const data_set &set, const std::string &dir);

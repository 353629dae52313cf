// Writing a data set so that a directory never keeps half of one, however a run ends.
#pragma once

#include "data_set.h"

#include <stdexcept>
#include <string>

struct write_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The folders inside the data set's directory where a set is written, and where a whole set
// waits while its files are moved into place.
constexpr const char *set_being_written = ".vuelo-data-writing";
constexpr const char *set_being_placed = ".vuelo-data-placing";

// Creates `dir` if needed and writes the eight files into set_being_written there; once all are
// whole, that folder is renamed set_being_placed and its files are moved into `dir`, replacing
// the old set, and the folder is removed. Other files in `dir` stay as they are. A run ended
// before the rename (SIGKILL included) leaves the old set whole, and one ended after it leaves
// the new set in `dir` and set_being_placed; each call first finishes such a move, and removes
// such an unfinished set. The caught signals wait until the call returns. write_error gives one
// line naming the file or directory that failed; the eight files are then as they were.
void write_data_set(const data_set &set, const std::string &dir);

// Finishes, if one waits in `dir`, the move of a set that a run was stopped in; write_error as
// above.
void finish_data_set(const std::string &dir);

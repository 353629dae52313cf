// Where the eight data files are read from when the command line names no directory.
#pragma once

#include <string>
#include <vector>

// The places tried in turn, after the current directory: the set a build makes beside its
// program (`data` in the directory of the running executable), then the set installed with it
// (VUELO_DATA_FROM_BIN, ../share/vuelo/data, from that directory), so that a build tree and an
// unpacked package each run wherever they lie. Empty when the executable's own path cannot be read.
std::vector<std::string> data_dirs_beside_program();

// The current directory (empty: stay there) when it holds all eight files, as the DOS program
// expected; otherwise the first of data_dirs_beside_program() that holds them all; otherwise the
// current directory again, so the demo reports the first file it misses as it always has.
std::string default_data_dir();

// For a run without --data that stays in the current directory: empty when that holds all eight
// files, otherwise one line saying where vuelo looked, what each place lacks and how to make a set.
std::string missing_data_message();

// Whether `dir` holds all eight data files.
bool holds_data_set(const std::string &dir);

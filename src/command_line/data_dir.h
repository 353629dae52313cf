// Where the eight data files are read from when the command line names no directory.
#pragma once

#include <string>

// The data set installed with the program: VUELO_DATA_FROM_BIN (../share/vuelo/data) from the
// directory of the running executable, so an unpacked package runs wherever it lies. Empty when
// the executable's own path cannot be read.
std::string installed_data_dir();

// The current directory (empty: stay there) when it holds all eight files, as the DOS program
// expected; otherwise the installed set when that holds them all; otherwise the current
// directory again, so the demo reports the first file it misses as it always has.
std::string default_data_dir();

// For a run without --data that stays in the current directory: empty when that holds all eight
// files, otherwise one line saying where vuelo looked, what each place lacks and how to make a set.
std::string missing_data_message();

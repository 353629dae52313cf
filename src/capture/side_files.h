// The run's side files, each written whole when the run ends, however it ends: --save-keys FILE,
// the key log as a --keys script, and inspect.jsonl in the dump directory, the records of
// --inspect. Each is opened before the run, so that a second signal that gives up on the outputs
// names it with the rest, and written first of the outputs at the end, as it is small.
#pragma once

#include <string>

// Where this run's --inspect records go.
std::string inspect_path();

// Once the options are read and checked: opens the files the run asks for, none for a file it
// does not; an empty string, or one line saying why one cannot be written.
std::string side_files_open();
// At the end: writes them, and says in one line each on standard error the files that could not
// be written (false then), and the --inspect frames the run never reached.
bool side_files_write();

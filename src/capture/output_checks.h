// The run's outputs checked together before it starts, so that a run never gets far before it
// finds it cannot write one, and never writes one where the user did not mean it: each can be
// written (output_file.h), none is a file of the data set in use, no two name the same file, and
// none replaces a file that is there unless --overwrite allows it. Files are compared by their
// resolved paths and, where they exist, by device and inode.
#pragma once

#include <string>

// An empty string, or one line saying why the first output that cannot be written as asked
// cannot; nothing is touched either way.
std::string outputs_error();

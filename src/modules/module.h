// The program's optional parts, the window and video, each a shared object of its own opened only
// when a run first needs it, so that a run without them maps none of their libraries. A module
// lies beside the program in a build tree, or in the install's library directory (lib/vuelo or
// lib/<triplet>/vuelo, VUELO_MODULES_FROM_BIN from the program's directory). It calls back into the
// program through the functions the program exports. Its one exported function, named `entry`,
// returns a table of function pointers whose first member is the version of vuelo it was built
// with, which must be this program's.
#pragma once

#include <string>

// The table of module `name` (the file name.so), opened once and kept to the end of the program;
// nullptr when it is missing or broken, with `why` saying so in a few words (where it was looked
// for, or what the dynamic linker or the version check refused).
const void *open_module(const std::string &name, const char *entry, std::string &why);

// How a module declares its entry, `const void *entry()`: C linkage, the one symbol it exports.
#define VUELO_MODULE_ENTRY extern "C" __attribute__((visibility("default")))

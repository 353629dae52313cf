// A saved key file for --keys @FILE: the script --save-keys writes, read from a file of any
// length a run could give, since one argument holds at most 128 KiB.
#pragma once

#include <string>

// Reads the key script in `path` into `script` (its last line's end and trailing blanks left
// out). Returns "", or why it is no key file, in words that follow its name: not a regular file,
// larger than 64 MiB, unreadable, or holding anything but printable characters.
std::string read_key_file(const std::string &path, std::string &script);

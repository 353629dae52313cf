// --view exact|hd and --size WxH: which pictures a run outputs, the exact frame or the hd view's
// beside it, and the hd view's size.
#pragma once

#include "command_line/options.h"

#include <cstdint>
#include <string>

// Sets options.hd and, when `size` is given, the view's size. An empty string, or one line
// saying what is wrong: a view other than exact or hd; a size that is not WIDTHxHEIGHT in whole
// numbers from 1 to 7680 x 4320, at most 16 times as wide as tall; a view larger than the memory
// this run may take. A malformed size is named as `size_subject` (the option, or the config file's
// line that gave it).
std::string parse_view(const std::string &view, const std::string *size,
                       const std::string &size_subject, pc_options &options);

// The line refusing a view of width x height where a run may take `available` bytes, or an empty
// string when its picture and tables fit.
std::string view_memory_error(int width, int height, std::uint64_t available);

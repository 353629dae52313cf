// The host's command line.
#pragma once

#include "scripts.h"

#include <string>
#include <vector>

struct pc_options {
    bool headless = true;
    std::string data_dir;
    std::vector<scripted_key> keys; // in the order they are typed
    long frames = 0;                // 0: no limit
    std::vector<frame_range> dumps;
    std::string dump_dir = ".";
    bool dump_raw = false;
};

// Parses and checks the options, with paths made absolute from the starting directory. A bad
// option prints one line on standard error and ends the program with status 2.
pc_options parse_options(int argc, char **argv);

// The program's own entry, under another name, for a benchmark or test that starts the program
// itself on a host of its own.
#include "program_entry.h"

#include <thread>

#define main vuelo_main
#include "program/main.cpp"
#undef main

void start_program_in_process(std::vector<std::string> args) {
    std::thread([args]() mutable {
        std::vector<char *> argv;
        for (auto &arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        vuelo_main(static_cast<int>(args.size()), argv.data());
    }).detach();
}

// The program itself, started by a benchmark or test on a host of its own (the caller defines
// chosen_host_power_on).
#pragma once

#include <string>
#include <vector>

// Runs the program in this process, on a thread of its own, with `args` ("vuelo" and the options);
// it runs until the process ends.
void start_program_in_process(std::vector<std::string> args);

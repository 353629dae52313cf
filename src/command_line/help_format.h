// The help and the usage errors of vuelo and vuelo-data, in one shape: --help reads as a manual
// page's summary, and a bad command line is one line on standard error that points to --help.
#pragma once

#include <CLI/CLI.hpp>

#include <string>

// Each option on a line of its own with the name of its value only (defaults and limits are in
// its description), the description below it, indented and wrapped to 80 columns.
void use_manual_help(CLI::App &app);

// Parses the command line; --help and --version print and end the program with status 0, a
// parse error prints "PROGRAM: what is wrong; try 'PROGRAM --help'" and ends it with status 2.
void parse_or_exit(CLI::App &app, int argc, char **argv);

// The line a usage error ends in, after its reason.
std::string try_help(const std::string &program);

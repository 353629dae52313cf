// The help and the usage errors of vuelo and vuelo-data, in one shape: --help reads as a manual
// page's summary, and a bad command line is one line on standard error, in the program's own
// words, that names the option and points to --help.
#pragma once

#include <CLI/CLI.hpp>

#include <map>
#include <string>

// Each option on a line of its own with the name of its value only (defaults and limits are in
// its description), the description below it, indented and wrapped to 80 columns; the footer
// (keys, examples) as it is written.
void use_manual_help(CLI::App &app);

// What each option takes, in words that finish "--scale takes ...", by the option's name
// ("--scale", a positional's "OUTDIR"); an option not listed is named by its value's name.
using value_words = std::map<std::string, std::string>;

// A usage error already in the program's words, thrown while parsing (from a check or a config
// file) and printed by parse_or_exit as it is, with the pointer to --help.
struct usage_error : CLI::ParseError {
    explicit usage_error(const std::string &reason);
};

// Parses the command line; --help and --version print and end the program with status 0, a
// parse error prints "PROGRAM: what is wrong; try 'PROGRAM --help'" and ends it with status 2.
// No line carries the option library's own wording.
void parse_or_exit(CLI::App &app, int argc, char **argv, const value_words &words = {});

// The line a usage error ends in, after its reason.
std::string try_help(const std::string &program);

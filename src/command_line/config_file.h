// The settings a user keeps for every run, in a config file read through the option library's
// own config support: NAME = VALUE lines (INI or TOML), # or ; comments, NAME the option's long
// name without its dashes. The command line wins over the file.
#pragma once

#include <CLI/CLI.hpp>

#include <map>
#include <string>
#include <vector>

// $XDG_CONFIG_HOME/vuelo/vuelo.conf when XDG_CONFIG_HOME is an absolute path, else
// ~/.config/vuelo/vuelo.conf; empty without a home directory.
std::string default_config_file();

// Why `path` cannot be read as a config file (a loop of symbolic links, a directory, no regular
// file, larger than any config, unreadable, missing), in words that follow its name; "" when it
// can.
std::string config_file_problem(const std::string &path);
// The words config_file_problem gives for a file that is not there.
extern const char *const config_file_missing;

// Reads the config file of `app`'s --config. Every line is a setting, a comment or blank; any
// other line (a section, a list, a name the program does not take or takes on the command line
// only, a switch set to something else than true or false, binary bytes, a setting given twice)
// is refused with a usage_error naming the file and line.
class config_reader : public CLI::ConfigTOML {
  public:
    explicit config_reader(const CLI::App &app) : app(app) {}
    // The file the next read comes from, for its messages.
    void reading(const std::string &path) { file = path; }
    std::vector<CLI::ConfigItem> from_config(std::istream &input) const override;
    // "FILE:LINE" of the line that set the option `name` (its long name without dashes), or ""
    // when the command line gave it or nothing set it.
    std::string origin(const std::string &name) const;

  private:
    const CLI::App &app;
    std::string file;
    mutable std::map<std::string, int> lines;    // each setting's line, once read
    mutable std::map<std::string, bool> applied; // the settings the command line left to the file
};

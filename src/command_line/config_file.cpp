/*
 * Finds the user's config file, says why a path is unfit to read, and turns the file into option
 * settings. The reader takes one line at a time: it checks the bytes, hands the line to CLI11's
 * parser, then holds the result against the app's options, throwing at the first line it refuses.
 * What it notes of each accepted setting lets origin() later name the line a value came from, so
 * origin() has answers only after a read.
 */
#include "command_line/config_file.h"

#include "command_line/help_format.h"
#include "command_line/scripts.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Larger than any file of a dozen settings could be.
constexpr off_t largest_config = 64 * 1024;

// CLI11 expects no values for a flag, so a maximum of 0 marks a switch.
bool is_switch(const CLI::Option &opt) {
    return opt.get_expected_max() == 0;
}

// Text, as a config file holds it: UTF-8 with no control character but the tab.
bool is_text(const std::string &line) {
    for (std::size_t i = 0; i < line.size();) {
        const auto byte = static_cast<unsigned char>(line[i]);
        // The lead byte tells how many continuation bytes follow: 0xC3 gives 1, 0xE2 gives 2. A
        // stray continuation byte such as 0x80, or 0xC0, 0xC1 and 0xF5 upwards, which UTF-8 never
        // uses, gives -1.
        const int continuation = byte < 0x80                   ? 0
                                 : byte >= 0xC2 && byte < 0xE0 ? 1
                                 : byte >= 0xE0 && byte < 0xF0 ? 2
                                 : byte >= 0xF0 && byte < 0xF5 ? 3
                                                               : -1;
        // The last test refuses a sequence cut short by the end of the line, so the loop below
        // stays within the string.
        if (continuation < 0 || (byte < 0x20 && byte != '\t') || byte == 0x7F ||
            i + continuation >= line.size())
            return false;
        for (int k = 1; k <= continuation; ++k)
            if ((static_cast<unsigned char>(line[i + k]) & 0xC0) != 0x80)
                return false;
        i += 1 + continuation;
    }
    return true;
}

} // namespace

const char *const config_file_missing = "does not exist";

std::string default_config_file() {
    // A relative XDG_CONFIG_HOME is passed over, and HOME is tried instead.
    if (const char *config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/')
        return std::string(config) + "/vuelo/vuelo.conf";
    if (const char *home = std::getenv("HOME"); home && home[0] != '\0')
        return std::string(home) + "/.config/vuelo/vuelo.conf";
    return "";
}

std::string config_file_problem(const std::string &path) {
    struct stat status {};
    // stat follows symbolic links, so a link to a regular file is accepted and a loop of links
    // fails with ELOOP.
    if (stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT)
            return config_file_missing;
        if (errno == ELOOP)
            return "is a loop of symbolic links";
        return std::string("cannot be read: ") + std::strerror(errno);
    }
    if (S_ISDIR(status.st_mode))
        return "is a directory";
    if (!S_ISREG(status.st_mode))
        return "is not a regular file";
    // A file of exactly 65536 bytes still passes.
    if (status.st_size > largest_config)
        return "is " + std::to_string(status.st_size) + " bytes, more than a config file's " +
               std::to_string(largest_config / 1024) + " KiB";
    if (access(path.c_str(), R_OK) != 0)
        return std::string("cannot be read: ") + std::strerror(errno);
    return "";
}

std::vector<CLI::ConfigItem> config_reader::from_config(std::istream &input) const {
    std::vector<CLI::ConfigItem> items;
    int number = 0;
    for (std::string line; std::getline(input, line);) {
        ++number;
        const std::string at = file + ":" + std::to_string(number) + ": ";
        // getline leaves the \r of a CRLF ending, which is_text would refuse as a control
        // character.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!is_text(line))
            throw usage_error(at + "binary data, not a NAME = VALUE line");
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#' || line[first] == ';')
            continue;
        if (line[first] == '[')
            throw usage_error(at + "a section; vuelo's config file has NAME = VALUE lines only");
        // Parsing each line by itself ties an error to its line number and keeps a value from
        // running on into the next line.
        std::istringstream one(line);
        const std::vector<CLI::ConfigItem> read = CLI::ConfigTOML::from_config(one);
        if (read.size() != 1 || !read[0].parents.empty())
            throw usage_error(at + in_quotes(line.substr(first)) + " is no NAME = VALUE line");
        const CLI::ConfigItem &item = read[0];
        const CLI::Option *opt = app.get_option_no_throw("--" + item.name);
        if (!opt || opt->get_name() == "--help" || opt->get_name() == "--version")
            throw usage_error(at + in_quotes(item.name) + " is no setting of vuelo's");
        if (!opt->get_configurable())
            throw usage_error(at + item.name + " is for one run: give it on the command line, as " +
                              opt->get_name());
        if (const auto before = lines.find(item.name); before != lines.end())
            throw usage_error(at + item.name + " is set again (first on line " +
                              std::to_string(before->second) + ")");
        if (item.inputs.size() != 1)
            throw usage_error(at + item.name + " takes one value (quote one that holds spaces)");
        if (is_switch(*opt)) {
            const std::string &value = item.inputs[0];
            if (value != "true" && value != "false")
                throw usage_error(at + item.name + " is a switch: true or false, not " +
                                  in_quotes(value));
        }
        lines[item.name] = number;
        // Noted before the file's own values reach the option: still empty here means the command
        // line did not give it.
        applied[item.name] = opt->empty();
        items.push_back(item);
    }
    return items;
}

std::string config_reader::origin(const std::string &name) const {
    const auto line = lines.find(name);
    // Both maps are filled together, so at() finds each name that has a line.
    if (line == lines.end() || !applied.at(name))
        return "";
    return file + ":" + std::to_string(line->second);
}

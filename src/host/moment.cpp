/*
 * Turns one moment record into a shell command or a URL query. Both always give the frame and add
 * the other parts only when their fields are set.
 */
#include "host/moment.h"

namespace {

// `word` as a POSIX shell reads it back: as it is when it holds nothing the shell would take for
// its own, else between single quotes.
std::string quoted(const std::string &word) {
    // An empty word is not plain, so it becomes '' and still counts as an argument.
    const bool plain =
        !word.empty() && word.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                                "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                                "0123456789@%+=:,./_-") == std::string::npos;
    if (plain)
        return word;
    std::string out = "'";
    // No quote can stand inside single quotes, so each one closes them, adds an escaped quote and
    // reopens: it's becomes 'it'\''s'.
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

std::string moment_command(const moment &at) {
    std::string command = "vuelo";
    // A seed wins over a directory when both are set.
    if (!at.seed.empty())
        command += " --seed " + at.seed;
    else if (!at.data_dir.empty())
        command += " --data " + quoted(at.data_dir);
    if (!at.keys.empty())
        command += " --keys " + quoted(at.keys);
    command += " --pause-at " + std::to_string(at.frame);
    if (!at.look.empty())
        command += " --look " + quoted(at.look);
    if (at.hd)
        command += " --view hd";
    return command;
}

std::string moment_link(const moment &at) {
    std::string link = "?";
    if (!at.seed.empty())
        link += "seed=" + at.seed + "&";
    if (!at.keys.empty())
        link += "keys=" + at.keys + "&";
    // The frame is always there, so parts before it end with & and parts after begin with it.
    link += "pause-at=" + std::to_string(at.frame);
    if (!at.look.empty())
        link += "&look=" + at.look;
    if (at.hd)
        link += "&view=hd";
    return link;
}

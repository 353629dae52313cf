/*
 * Splits a shared link into named texts that stand for command line options. parse_moment_link
 * checks the length, takes off the address or the leading mark, then cuts the rest at each & and
 * decodes names and values piece by piece. Splitting comes before decoding, so an escaped & or =
 * stays part of its value. The first fault ends the reading and returns its reason, with the
 * fields read before it left in the map.
 */
#include "command_line/moment_link.h"

#include "command_line/scripts.h"

#include <algorithm>
#include <cctype>

// These must equal the option names without their dashes, since parse_options looks its options up
// in the map by them.
const char *const moment_fields[5] = {"seed", "keys", "pause-at", "look", "view"};

namespace {

bool starts_with_nocase(const std::string &text, const std::string &start) {
    // Only `text` is lowered, so `start` must be given in lower case.
    return text.size() >= start.size() &&
           std::equal(start.begin(), start.end(), text.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// `text` with "+" as a space and each %HH as its byte; false at a "%" without two hex digits.
bool decode(const std::string &text, std::string &out, std::string &bad) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else if (i + 2 < text.size() && hex_digit(text[i + 1]) >= 0 &&
                   hex_digit(text[i + 2]) >= 0) {
            // %2C gives 2 * 16 + 12 = 44, a comma.
            out += static_cast<char>(hex_digit(text[i + 1]) * 16 + hex_digit(text[i + 2]));
            i += 2;
        } else {
            bad = text.substr(i, 3);
            return false;
        }
    }
    return true;
}

} // namespace

std::string parse_moment_link(const std::string &link, std::map<std::string, std::string> &fields) {
    if (link.size() > longest_moment_link)
        return "the link is " + std::to_string(link.size()) + " characters long; a moment's is " +
               "at most " + std::to_string(longest_moment_link);
    // The page puts its moment in the fragment (#...); older links have it in the query (?...).
    std::string query = link;
    if (starts_with_nocase(link, "http://") || starts_with_nocase(link, "https://")) {
        const auto mark = link.find_first_of("?#");
        if (mark == std::string::npos)
            return "the link " + in_quotes(link) +
                   " holds no moment (#seed=N&keys=...&pause-at=F, or ?seed=N...)";
        // An address ending in ?seed=7#keys=a@1 leaves seed=7#keys=a@1, whose # becomes & below.
        query = link.substr(mark + 1);
    } else if (link.find("://") != std::string::npos || link.find(':') < link.find('=')) {
        // A colon before the first = is taken for another scheme; keys=:@5 passes, with its = at 4
        // and its colon at 5.
        return "a moment is the page's link (http:// or https://), its fragment or its query, "
               "not " +
               in_quotes(link.substr(0, 60));
    } else if (!query.empty() && (query[0] == '?' || query[0] == '#')) {
        query.erase(0, 1);
    }
    // A query and a fragment both: their fields together, each once.
    std::replace(query.begin(), query.end(), '#', '&');
    std::size_t start = 0;
    while (start <= query.size()) {
        const auto end = std::min(query.find('&', start), query.size());
        const std::string pair = query.substr(start, end - start);
        // For the last field `end` is the query's size, so `start` lands one past it and the loop
        // ends.
        start = end + 1;
        if (pair.empty())
            continue;
        // Without a = the whole pair is the name and the value stays empty.
        const auto equals = pair.find('=');
        std::string name, value, bad;
        if (!decode(pair.substr(0, equals), name, bad) ||
            (equals != std::string::npos && !decode(pair.substr(equals + 1), value, bad)))
            return "the link has a bad escape " + in_quotes(bad) + " (a % takes two hex digits)";
        if (std::find(std::begin(moment_fields), std::end(moment_fields), name) ==
            std::end(moment_fields))
            return "the link holds " + in_quotes(name.substr(0, 60)) +
                   ", which a moment does not (seed, keys, pause-at, look, view)";
        if (fields.count(name))
            return "the link gives " + name + " twice; a moment gives it once";
        fields[name] = value;
    }
    return "";
}

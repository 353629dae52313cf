// A moment of the page, as its Share link carries it:
// https://HOST/PATH#seed=N&keys=SCRIPT&pause-at=F (or ?seed=..., as older links have it), maybe
// with look=sharp|pixels|crt and view=exact|hd, so the desktop can open the same frame.
#pragma once

#include <map>
#include <string>

// The fields a moment may hold.
extern const char *const moment_fields[5]; // seed, keys, pause-at, look, view

// The longest link taken, far above any run's key log a person shares.
constexpr std::size_t longest_moment_link = 64 * 1024;

// Reads `link`, a full URL (http or https, any host) or a bare fragment or query with or without
// its "#" or "?", into each field's text, decoded as a browser decodes a query ("+" a space, %HH a
// byte). Returns "" or the one-line reason it is refused: another scheme, no moment, a field a
// moment does not hold or given twice (in the query and the fragment alike), a bad %-escape, a
// link too long. The fields' values are
// the options' to check.
std::string parse_moment_link(const std::string &link, std::map<std::string, std::string> &fields);

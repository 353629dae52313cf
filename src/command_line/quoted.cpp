/*
 * Makes text fit for messages by replacing unprintable bytes with hex escapes.
 */
#include "command_line/quoted.h"

#include <cstdio>

std::string printable(const std::string &text) {
    std::string shown;
    for (const char ch : text) {
        if (ch >= 0x20 && ch <= 0x7E) {
            shown += ch;
            continue;
        }
        char escape[5];
        // Where char is signed, 0xFA would sign-extend to eight hex digits without the cast.
        std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(ch));
        shown += escape;
    }
    return shown;
}

std::string in_quotes(const std::string &text) {
    return "'" + printable(text) + "'";
}

/*
 * Turns command-line text into keys, pixels and frame ranges, reporting trouble as a returned
 * message. The list parsers cut their text at commas, then hand the frame part of an item to
 * parse_frame_number, which bounds the digits before converting them. Scanning stops at the first
 * bad item, and items accepted before it stay in the caller's vector. frame_listed tests a frame
 * against ranges parsed this way.
 */
#include "command_line/scripts.h"

#include "command_line/quoted.h"
#include "mode13h.h"

#include <cctype>

namespace {

const struct {
    const char *name;
    std::uint8_t byte;
} key_names[] = {
    {"esc", 0x1B}, {"enter", 0x0D},  {"space", 0x20},
    {"amp", 0x26}, {"middot", 0xFA}, {"iquest", 0xA8},
};

// Empty pieces are kept: "1,,2" gives three items and empty text gives one empty item, so a frame
// list with a stray comma is refused as a bad number.
std::vector<std::string> split(const std::string &text, char separator) {
    std::vector<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        const auto end = text.find(separator, start);
        items.push_back(text.substr(start, end - start));
        if (end == std::string::npos)
            return items;
        start = end + 1;
    }
}

// Names are tried first, then a single printable character, then 0x with exactly two hex digits.
// So "5" is the character 0x35 while "0x05" is byte 5.
bool parse_key(const std::string &text, std::uint8_t &byte) {
    for (const auto &key : key_names) {
        if (text == key.name) {
            byte = key.byte;
            return true;
        }
    }
    if (text.size() == 1 && text[0] >= 0x20 && text[0] <= 0x7E) {
        byte = static_cast<std::uint8_t>(text[0]);
        return true;
    }
    if (text.size() == 4 && (text.compare(0, 2, "0x") == 0 || text.compare(0, 2, "0X") == 0) &&
        std::isxdigit(static_cast<unsigned char>(text[2])) &&
        std::isxdigit(static_cast<unsigned char>(text[3]))) {
        byte = static_cast<std::uint8_t>(std::stoi(text.substr(2), nullptr, 16));
        return true;
    }
    return false;
}

} // namespace

std::string parse_frame_number(const std::string &text, long lowest, long &frame) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos)
        return "bad frame number " + in_quotes(text);
    // Leading zeros go first so that the length test below counts significant digits:
    // "000000000042" becomes "42".
    const auto first_digit = text.find_first_not_of('0');
    const std::string digits = first_digit == std::string::npos ? "0" : text.substr(first_digit);
    // Ten digits fit a long long, so the length test has to come before stoll, which could throw
    // on a longer run.
    if (digits.size() > 10 || std::stoll(digits) > max_frame_number)
        return "frame number " + in_quotes(text) + " is too large";
    const long long value = std::stoll(digits);
    if (value < lowest)
        return "frame number " + in_quotes(text) + " must be at least " + std::to_string(lowest);
    frame = static_cast<long>(value);
    return "";
}

std::string parse_inspected_pixel(const std::string &text, inspected_pixel &pixel) {
    const auto colon = text.find(':');
    const auto comma = text.find(',', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || comma == std::string::npos)
        return "bad pixel " + in_quotes(text) + " (expected FRAME:X,Y)";
    if (auto error = parse_frame_number(text.substr(0, colon), 1, pixel.frame); !error.empty())
        return error + " in pixel " + in_quotes(text);
    const struct {
        std::string digits;
        int size;
        int &at;
    } coordinates[] = {{text.substr(colon + 1, comma - colon - 1), screen_width, pixel.x},
                       {text.substr(comma + 1), screen_height, pixel.y}};
    for (const auto &c : coordinates) {
        // The three-digit cap keeps stoi in range; it also refuses "0005", though its value would
        // fit.
        if (c.digits.empty() || c.digits.size() > 3 ||
            c.digits.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(c.digits) >= c.size)
            return "pixel " + in_quotes(text) + " is not on the " + std::to_string(screen_width) +
                   " x " + std::to_string(screen_height) + " screen";
        c.at = std::stoi(c.digits);
    }
    return "";
}

std::string parse_key_script(const std::string &text, std::vector<scripted_key> &keys) {
    if (text.empty())
        return "";
    for (const auto &item : split(text, ',')) {
        // The last @ separates, so "@@40" types @ itself at frame 40. A comma has to be given as
        // 0x2C, since split has already cut there.
        const auto at = item.rfind('@');
        if (at == std::string::npos || at == 0)
            return "bad key item " + in_quotes(item) + " (expected KEY@FRAME)";
        scripted_key key{};
        if (!parse_key(item.substr(0, at), key.byte))
            return "bad key " + in_quotes(item.substr(0, at)) + " in " + in_quotes(item);
        const auto error = parse_frame_number(item.substr(at + 1), 0, key.frame);
        if (!error.empty())
            return error + " in key item " + in_quotes(item);
        keys.push_back(key);
    }
    return "";
}

std::string parse_frame_list(const std::string &text, std::vector<frame_range> &ranges) {
    for (const auto &item : split(text, ',')) {
        const auto dash = item.find('-');
        frame_range range{};
        // Without a dash, substr gets npos as its length and takes the whole item, so "40" becomes
        // the range 40 to 40.
        auto error = parse_frame_number(item.substr(0, dash), 1, range.first);
        if (error.empty()) {
            if (dash == std::string::npos)
                range.last = range.first;
            else
                error = parse_frame_number(item.substr(dash + 1), 1, range.last);
        }
        if (error.empty() && range.last < range.first)
            error = "range ends before it starts";
        if (!error.empty())
            return error + " in frame list item " + in_quotes(item);
        ranges.push_back(range);
    }
    return "";
}

// Both ends count, and the ranges may overlap or come in any order.
bool frame_listed(const std::vector<frame_range> &ranges, long frame) {
    for (const auto &range : ranges)
        if (frame >= range.first && frame <= range.last)
            return true;
    return false;
}

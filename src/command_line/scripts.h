// The little languages of the command line: key scripts ("esc@40,0x00@50,0x48@50"), frame lists
// ("1,2,40,100-110") and inspected pixels ("40:160,100").
#pragma once

#include "command_line/quoted.h"

#include <cstdint>
#include <string>
#include <vector>

struct scripted_key {
    long frame; // typed once this presented frame has been shown; 0 is before the start
    std::uint8_t byte;
};

struct inspected_pixel {
    long frame; // recorded once this presented frame has been shown
    int x, y;   // 0 <= x < 320, 0 <= y < 200
};

struct frame_range {
    long first, last;
};

// The largest frame number either language accepts.
constexpr long max_frame_number = 2147483647;

// Each returns an empty string on success, otherwise a message naming the bad item.
std::string parse_key_script(const std::string &text, std::vector<scripted_key> &keys);
std::string parse_frame_list(const std::string &text, std::vector<frame_range> &ranges);
std::string parse_inspected_pixel(const std::string &text, inspected_pixel &pixel);
// A plain frame number of at least `lowest`.
std::string parse_frame_number(const std::string &text, long lowest, long &frame);

bool frame_listed(const std::vector<frame_range> &ranges, long frame);

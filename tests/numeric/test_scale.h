// VUELO_TEST_SCALE multiplies the random counts of the numeric tests (more cases for a soak). It
// must be a whole number from 1 up: anything else fails the test that reads it, so a typing error
// can never leave a loop that runs fewer cases, or none.
#pragma once

#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <string>

inline long scaled(long count) {
    const char *text = std::getenv("VUELO_TEST_SCALE");
    if (!text)
        return count;
    const std::string digits = text;
    long scale = 0;
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 9)
        scale = digits.empty() ? 0 : std::stol(digits);
    if (scale < 1 || scale > std::numeric_limits<long>::max() / count)
        throw std::invalid_argument("VUELO_TEST_SCALE must be a whole number from 1 up, not '" +
                                    std::string(text) + "'");
    return count * scale;
}

// VUELO_TEST_SCALE multiplies the random counts of the numeric tests (a fraction for slow builds,
// more for a soak). It must be a positive number: anything else fails the test that reads it,
// so a typing error can never leave a loop that runs no case.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

inline long scaled(long count) {
    const char *text = std::getenv("VUELO_TEST_SCALE");
    if (!text)
        return count;
    char *end = nullptr;
    const double scale = std::strtod(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(scale) || !(scale > 0))
        throw std::invalid_argument("VUELO_TEST_SCALE must be a positive number, not '" +
                                    std::string(text) + "'");
    return std::max(1L, static_cast<long>(count * scale));
}

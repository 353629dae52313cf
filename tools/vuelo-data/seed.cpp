/*
 * Parses a seed digit by digit, storing it only once the entire text has passed.
 */
#include "seed.h"

#include <limits>

std::string parse_seed(const std::string &text, std::uint64_t &seed) {
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const std::string reason =
        "--seed: '" + text + "' is not a whole decimal number from 0 to " + std::to_string(most);
    if (text.empty())
        return reason;
    std::uint64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return reason;
        const unsigned digit = static_cast<unsigned>(c - '0');
        // Tests before multiplying, as value * 10 + digit could wrap: after 1844674407370955161 a
        // 5 passes and a 6 fails.
        if (value > (most - digit) / 10)
            return reason;
        value = value * 10 + digit;
    }
    seed = value;
    return "";
}

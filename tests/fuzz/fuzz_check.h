// What every fuzz target uses to state the properties that must hold for any input.
#pragma once

#include <cstdlib>
#include <string>

// A property that does not hold is a crash, so the fuzzer keeps the input that broke it.
inline void check(bool holds) {
    if (!holds)
        std::abort();
}

// A parse error ends up as the single line of a bad-option report.
inline void check_one_printable_line(const std::string &message) {
    check(!message.empty());
    for (const char ch : message)
        check(ch >= 0x20 && ch <= 0x7E);
}

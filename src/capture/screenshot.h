// F12's screenshots: `dir`/vuelo-NNNN.png, the first number not taken, never overwriting.
#pragma once

#include <cstdint>
#include <string>

// The line to show: where the screenshot went, or why there is none (the run goes on either way).
std::string save_screenshot(const std::string &dir, const std::uint8_t *pixels,
                            const std::uint8_t dac[256][3]);

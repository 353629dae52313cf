// The DAC's colours as every screen and file shows them: each 6-bit component widened to 8 bits,
// so that 63 becomes 255 and 0 stays 0. Each user only packs the triples its own way.
#pragma once

#include <array>
#include <cstdint>

struct rgb {
    std::uint8_t red, green, blue;
};

constexpr std::uint8_t dac_to_8bit(std::uint8_t v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

// The colour of each of the 256 DAC registers.
inline std::array<rgb, 256> dac_rgb(const std::uint8_t dac[256][3]) {
    std::array<rgb, 256> colours;
    for (int i = 0; i < 256; ++i)
        colours[i] = {dac_to_8bit(dac[i][0]), dac_to_8bit(dac[i][1]), dac_to_8bit(dac[i][2])};
    return colours;
}

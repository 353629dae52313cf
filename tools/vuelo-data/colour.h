// An 8-bit RGB colour and the blends the palettes are made of.
#pragma once

#include <array>
#include <cstdint>

// Blends colours in double precision and rounds them to bytes only when set_entry stores them in a
// palette. ramp picks the segment that holds t and leaves the blend to mix, which does not clamp t
// itself.
struct rgb {
    double r, g, b; // 0 ... 255
};

inline rgb mix(const rgb &a, const rgb &b, double t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Piecewise-linear ramp through stops at positions 0 ... 1 (ascending).
struct ramp_stop {
    double at;
    rgb colour;
};

template <std::size_t n> rgb ramp(const std::array<ramp_stop, n> &stops, double t) {
    if (t <= stops[0].at)
        return stops[0].colour;
    for (std::size_t i = 1; i < n; ++i)
        if (t <= stops[i].at)
            return mix(stops[i - 1].colour, stops[i].colour,
                       (t - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    return stops[n - 1].colour;
}

inline std::uint8_t to_byte(double v) {
    // Clamped first, as the cast is undefined out of range; adding 0.5 makes its truncation round:
    // 254.4 gives 254, 254.6 gives 255.
    return static_cast<std::uint8_t>(v <= 0.0 ? 0.0 : (v >= 255.0 ? 255.0 : v + 0.5));
}

using palette_file = std::array<std::uint8_t, 768>;

inline void set_entry(palette_file &palette, int index, const rgb &c) {
    palette[index * 3] = to_byte(c.r);
    palette[index * 3 + 1] = to_byte(c.g);
    palette[index * 3 + 2] = to_byte(c.b);
}

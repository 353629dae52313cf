// The one source of randomness. Everything written must come out byte-identical on every machine,
// so the generator is a fixed integer recurrence rather than anything from the standard library.
#pragma once

#include <cstdint>

// splitmix64: one 64-bit state word, well mixed output.
struct random_source {
    std::uint64_t state;

    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }

    // Uniform in [0, 1), exact in a double.
    double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

    // Uniform in [-1, 1).
    double signed_unit() { return unit() * 2.0 - 1.0; }
};

// A random value tied to a position, for noise that must not depend on the order of evaluation.
inline double hash_signed_unit(std::uint64_t seed, std::uint64_t stream, int x, int z) {
    random_source r{seed ^ (stream * 0xd1b54a32d192ed03ull) ^
                    (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) ^
                    static_cast<std::uint32_t>(z)};
    r.next();
    return r.signed_unit();
}

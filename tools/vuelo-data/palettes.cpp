#include "palettes.h"

#include "materials.h"

namespace {

constexpr rgb day_sky{112, 164, 228};
// Mode 2's sky, which the far bands fade into.
constexpr rgb haze{150, 188, 230};

// Mode 3 is a dusk: the sky deep blue, ground glowing warmer and brighter the nearer and higher
// it is. The ramp stays close to the sky over its first entries, where only distant ground lands,
// so that distance sinks into the sky.
constexpr std::array<ramp_stop, 7> dusk = {{{0.0, {22, 26, 68}},
                                            {0.12, {32, 32, 80}},
                                            {0.27, {64, 44, 106}},
                                            {0.46, {132, 64, 112}},
                                            {0.65, {212, 108, 86}},
                                            {0.84, {246, 180, 112}},
                                            {1.0, {255, 240, 208}}}};

// The entries of colour-map bytes 1 ... last, each a material at a light level.
template <typename run_of>
void put_materials(palette_file &palette, int offset, double haze_amount, run_of run) {
    for (int m = 0; m < material_count; ++m) {
        const material_run r = run(info(static_cast<material>(m)));
        for (int k = 0; k < r.count; ++k) {
            const rgb c = material_colour(static_cast<material>(m), k / double(r.count - 1));
            set_entry(palette, offset + r.first + k, mix(c, haze, haze_amount));
        }
    }
}

} // namespace

palette_file make_mode1_palette() {
    palette_file eight_bit{};
    for (int i = 0; i < 256; ++i)
        set_entry(eight_bit, i, day_sky);
    put_materials(eight_bit, 0, 0.0, [](const material_info &i) { return i.dat; });
    set_entry(eight_bit, 255, cube_colour);
    palette_file dac;
    for (int i = 0; i < 768; ++i)
        dac[i] = static_cast<std::uint8_t>((eight_bit[i] * 63 + 127) / 255);
    return dac;
}

palette_file make_mode2_palette() {
    // Haze per band: the first band is as near as the projection plane, the last reaches the far
    // limit, where the ground should have nearly melted into the haze.
    constexpr double band_haze[4] = {0.0, 0.22, 0.46, 0.7};
    palette_file palette{};
    for (int band = 0; band < 4; ++band) {
        for (int k = 0; k < 64; ++k)
            set_entry(palette, band * 64 + k, haze);
        put_materials(palette, band * 64, band_haze[band],
                      [](const material_info &i) { return i.raw; });
    }
    set_entry(palette, 255, cube_colour);
    return palette;
}

palette_file make_mode3_palette() {
    palette_file palette{};
    for (int i = 0; i < 255; ++i)
        set_entry(palette, i, ramp(dusk, i / 254.0));
    set_entry(palette, 255, cube_colour);
    return palette;
}

/*
 * Turns a material and a light level into a palette byte or a colour. Rows are indexed by the
 * material's value, so their order must match the enum.
 */
#include "materials.h"

namespace {

// Shadows lean blue (lit by the sky alone), sunlit faces warm.
const std::array<material_info, material_count> materials = {{
    {{1, 24}, {1, 10}, {{{0.0, {8, 22, 64}}, {0.6, {24, 72, 132}}, {1.0, {86, 160, 200}}}}},
    {{25, 16}, {11, 8}, {{{0.0, {88, 78, 70}}, {0.55, {186, 164, 112}}, {1.0, {246, 228, 170}}}}},
    {{41, 40}, {19, 18}, {{{0.0, {14, 34, 28}}, {0.55, {52, 108, 38}}, {1.0, {150, 186, 74}}}}},
    {{81, 32}, {37, 14}, {{{0.0, {46, 44, 60}}, {0.55, {116, 108, 104}}, {1.0, {204, 198, 186}}}}},
    {{113, 26},
     {51, 12},
     {{{0.0, {124, 140, 178}}, {0.5, {190, 202, 224}}, {1.0, {248, 250, 252}}}}},
}};

int byte_in(const material_run &run, double light) {
    // Callers add grain to the light, so it can leave 0 to 1; unclamped, it could land in a
    // neighbouring material's run.
    light = light < 0.0 ? 0.0 : (light > 1.0 ? 1.0 : light);
    // For the run {25, 16}, light 0.5 gives 25 + 8 = 33 and light 1 gives 40, its last byte.
    return run.first + static_cast<int>(light * (run.count - 1) + 0.5);
}

} // namespace

const material_info &info(material m) {
    return materials[m];
}

int dat_byte(material m, double light) {
    return byte_in(materials[m].dat, light);
}
int raw_byte(material m, double light) {
    return byte_in(materials[m].raw, light);
}

rgb material_colour(material m, double light) {
    return ramp(materials[m].light, light);
}

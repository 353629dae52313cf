#include "landscape.h"

#include "periodic_noise.h"
#include "random.h"

#include <algorithm>

namespace {

// Heights the shaping aims for: the eye flies at 175, so the top 1.5 % of the land stands above
// it as peaks to fly past, and the highest summit stops short of the byte's limit.
constexpr double peak_base = 182.0;
constexpr double summit = 246.0;
constexpr double land_fraction = 0.78;
constexpr double peak_fraction = 0.015;

double smoothstep(double edge0, double edge1, double x) {
    double t = (x - edge0) / (edge1 - edge0);
    t = t < 0.0 ? 0.0 : (t > 1.0 ? 1.0 : t);
    return t * t * (3.0 - 2.0 * t);
}

std::vector<double> raw_field(std::uint64_t seed) {
    random_source r{seed};
    const fractal_noise hills = make_fractal_noise(2, 7, 0.5, r.next());
    const fractal_noise mountains = make_fractal_noise(4, 6, 0.5, r.next());
    const fractal_noise ranges = make_fractal_noise(1, 2, 0.5, r.next());
    const fractal_noise warp_x = make_fractal_noise(2, 3, 0.5, r.next());
    const fractal_noise warp_z = make_fractal_noise(2, 3, 0.5, r.next());

    std::vector<double> field(map_cells);
    for (int z = 0; z < map_side; ++z)
        for (int x = 0; x < map_side; ++x) {
            // A gentle warp bends the ridges out of the lattice's straight lines.
            const double wx = x + 22.0 * fractal(warp_x, x, z, map_side);
            const double wz = z + 22.0 * fractal(warp_z, x, z, map_side);
            const double base = fractal(hills, wx, wz, map_side);
            const double region = smoothstep(-0.15, 0.35, fractal(ranges, x, z, map_side));
            field[map_index(x, z)] = base + 0.55 * region * ridged(mountains, wx, wz, map_side);
        }
    return field;
}

// Scales by rank, so every seed gets the same share of sea, land and peaks.
std::vector<double> shape_heights(const std::vector<double> &field) {
    std::vector<double> sorted = field;
    std::sort(sorted.begin(), sorted.end());
    const double v_sea = sorted[static_cast<std::size_t>((1.0 - land_fraction) * map_cells)];
    const double v_peak = sorted[static_cast<std::size_t>((1.0 - peak_fraction) * map_cells)];
    const double v_top = sorted.back();

    std::vector<double> ground(map_cells);
    for (int i = 0; i < map_cells; ++i) {
        const double s = (field[i] - v_sea) / (v_peak - v_sea);
        double h;
        if (s < 0.0) // the sea floor falls away as steeply as the coast rises
            h = sea_level + s * (peak_base - sea_level) * 0.5;
        else if (s <= 1.0) // lowlands flatter, uplands steeper
            h = sea_level + (peak_base - sea_level) * s * (0.45 + 0.55 * s);
        else
            h = peak_base + (summit - peak_base) * (field[i] - v_peak) / (v_top - v_peak);
        ground[i] = h;
    }
    return ground;
}

} // namespace

landscape generate_landscape(std::uint64_t seed) {
    landscape land;
    land.ground = shape_heights(raw_field(seed));
    land.heights.resize(map_cells);
    for (int i = 0; i < map_cells; ++i) {
        const double h = std::max(land.ground[i], static_cast<double>(sea_level));
        land.heights[i] = static_cast<std::uint8_t>(std::min(h + 0.5, 255.0));
    }
    return land;
}

landscape landscape_from_heights(const std::vector<std::uint8_t> &heights) {
    landscape land;
    land.heights = heights;
    land.ground.assign(heights.begin(), heights.end());
    return land;
}

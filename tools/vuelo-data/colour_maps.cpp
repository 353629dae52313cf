#include "colour_maps.h"

#include "materials.h"
#include "random.h"

#include <cmath>

namespace {

// Toward the sun: in the left and behind the camera, which flies toward +z with x to
// the right, so slopes facing the viewer are mostly lit and long shadows fall to the right.
struct direction {
    double x, y, z;
};
const direction sun = [] {
    const double x = -0.7, y = 0.62, z = -0.45;
    const double length = std::sqrt(x * x + y * y + z * z);
    return direction{x / length, y / length, z / length};
}();

double height(const landscape &land, int x, int z) {
    return land.heights[map_index(x, z)];
}

// How much of the sun a cell sees: 0 deep in a shadow, 1 in the open. The march walks toward the
// sun over the wrapping map, and a shadow edge is softened by how far the ground clears the ray.
double sunlight(const landscape &land, int x, int z) {
    const double horizontal = std::sqrt(sun.x * sun.x + sun.z * sun.z);
    const double dx = sun.x / horizontal, dz = sun.z / horizontal, rise = sun.y / horizontal;
    const double start = height(land, x, z) + 0.5;
    double open = 1.0;
    for (int step = 1; step <= 160; ++step) {
        const double ray = start + rise * step;
        if (ray > 255.0)
            break;
        const double px = x + dx * step, pz = z + dz * step;
        const double ground = height(land, static_cast<int>(std::floor(px + 0.5)),
                                     static_cast<int>(std::floor(pz + 0.5)));
        const double clearance = (ray - ground) / (0.25 * step + 2.0);
        if (clearance < open)
            open = clearance < 0.0 ? 0.0 : clearance;
        if (open == 0.0)
            break;
    }
    return open;
}

struct slope {
    double dx, dz;
};

slope slope_at(const landscape &land, int x, int z) {
    return {(height(land, x + 1, z) - height(land, x - 1, z)) * 0.5,
            (height(land, x, z + 1) - height(land, x, z - 1)) * 0.5};
}

double light_at(const landscape &land, int x, int z, const slope &s) {
    const double length = std::sqrt(s.dx * s.dx + 1.0 + s.dz * s.dz);
    double facing = (-s.dx * sun.x + sun.y - s.dz * sun.z) / length;
    facing = facing < 0.0 ? 0.0 : facing;
    // Light from the sky reaches flat ground more than steep walls, which keeps the relief
    // readable inside the shadows.
    const double sky = 0.12 + 0.22 / length;
    return sky + (1.0 - sky) * facing * sunlight(land, x, z);
}

// Material by height, with the boundaries roughened so bands do not follow the contour lines
// exactly, and by steepness: cliffs are bare rock, snow lies only where it can settle.
material material_at(double ground, double h, double steepness, double roughness) {
    if (ground <= sea_level)
        return water;
    const double hn = h + roughness * 4.0;
    if (hn < sea_level + 6.0)
        return sand;
    if (hn < 120.0)
        return steepness > 2.2 ? rock : grass;
    if (hn < 150.0)
        return steepness > 1.0 || hn > 140.0 ? rock : grass;
    return steepness > 4.5 ? rock : snow;
}

// Water has no slope to light it: shallows are bright, the deep dark, with a faint ripple.
double water_light(double ground, double ripple) {
    double depth_light = 1.0 - (sea_level - ground) / 34.0;
    depth_light = depth_light < 0.0 ? 0.0 : depth_light;
    return 0.15 + 0.75 * depth_light * depth_light + 0.04 * ripple;
}

} // namespace

colour_maps make_colour_maps(const landscape &land, std::uint64_t seed) {
    colour_maps maps{std::vector<std::uint8_t>(map_cells), std::vector<std::uint8_t>(map_cells)};
    for (int z = 0; z < map_side; ++z)
        for (int x = 0; x < map_side; ++x) {
            const int i = map_index(x, z);
            const slope s = slope_at(land, x, z);
            const double steepness = std::sqrt(s.dx * s.dx + s.dz * s.dz);
            const double roughness = hash_signed_unit(seed, 1, x, z);
            const material m = material_at(land.ground[i], land.heights[i], steepness, roughness);
            double light =
                m == water ? water_light(land.ground[i], roughness) : light_at(land, x, z, s);
            // A little grain breaks the light into levels without visible contour bands.
            light += 0.02 * hash_signed_unit(seed, 2, x, z);
            maps.dat[i] = static_cast<std::uint8_t>(dat_byte(m, light));
            maps.raw[i] = static_cast<std::uint8_t>(raw_byte(m, light));
        }
    return maps;
}

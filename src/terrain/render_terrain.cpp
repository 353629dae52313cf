#include "terrain.h"

#include "display/display.h"
#include "resources/resources.h"

namespace {

constexpr int columns = 320;
constexpr int row_steps = 201;
constexpr int16 eye_height = 175;
constexpr int16 eye_distance = 277;
constexpr double far_limit = 2.0;

// Ray parameter at which each column's last march stopped.
double column_depth[columns];

} // namespace

int16 height_at(int16 x, int16 z) {
    return demo_resources.height_map[(z & 255) * 256 + (x & 255)];
}

int16 colour_at(int16 x, int16 z) {
    return demo_resources.colour_map[(z & 255) * 256 + (x & 255)];
}

int16 shade(int16 mode, int16 c, double t) {
    if (mode == 1)
        return c;
    if (mode == 2)
        return wrap16(c + 64 * trunc16(ext(t) * t * ext(0.95) - ext(0.2)));
    int16 v = trunc16(ext(c + 140) - ext(t) * t * t * ext(23.0));
    if (t > 1.5 && v < 0)
        v = 0;
    return v;
}

double march_column(int16 eye_x, int16 eye_z, int16 across, int16 rise, double t, int16 &mx,
                    int16 &mz) {
    int16 h, g;
    do {
        mx = trunc16(ext(eye_x) + ext(across) * t);
        h = trunc16(ext(eye_height) + ext(rise) * t);
        mz = trunc16(ext(eye_z) + ext(eye_distance) * t);
        // A running sum, rounded to a double at every step, never recomputed from a count.
        t = store(ext(t) + ext(0.005));
        g = height_at(mx, mz);
    } while (!(g > h || t >= far_limit));
    return t;
}

// Rows are marched bottom-up and a ray of a higher row meets the terrain no nearer than the ray
// below it, so each column resumes where it stopped in the row below. Row step 0 is screen row
// 200, below the frame: its marches only prime column_depth for the rows above.
void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    for (double &depth : column_depth)
        depth = 1.0;
    const int16 eye_x = wrap16(160 + camera_x);
    const int16 eye_z = wrap16(flight_clock - eye_distance);
    int16 row_hits = 0;

    for (int16 r = 0; r < row_steps; ++r) {
        const int16 y = wrap16(200 - r);
        if (r != 0 && row_hits == 0) {
            // The row below had no hit at all, so the rest of the frame is sky.
            for (int16 j = 0; j < columns; ++j)
                put_pixel(j, y, 0);
            continue;
        }
        row_hits = 0;
        const int16 rise = wrap16(r - eye_height);
        for (int16 j = 0; j < columns; ++j) {
            const int16 across = wrap16(j - 160);
            int16 mx, mz;
            const double t = march_column(eye_x, eye_z, across, rise, column_depth[j], mx, mz);
            column_depth[j] = t;
            if (t < far_limit) {
                put_pixel(j, y, static_cast<uint8>(shade(shading_mode, colour_at(mx, mz), t)));
                ++row_hits;
            } else {
                put_pixel(j, y, 0);
            }
        }
    }
}

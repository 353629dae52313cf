/*
 * Draws a height map as a landscape, marching one ray per screen column from the bottom row
 * upwards. Each column's ray parameter is kept in column_depth, so a row's march resumes where the
 * row below stopped, and the map cell it ends on supplies the colour to shade by distance. That
 * array is shared and reset for each frame, so two renders must not overlap.
 */
#include "plain_terrain.h"

#include "display/display.h"
#include "resources/resources.h"

#include <limits>

static_assert(std::numeric_limits<long double>::digits == 64,
              "the plain renderer needs the x87 80-bit format for long double");

namespace {

using int16 = plain_int16;

constexpr int columns = 320;
constexpr int row_steps = 201;
constexpr int16 eye_height = 175;
constexpr int16 eye_distance = 277;
constexpr double far_limit = 2.0;

double column_depth[columns];

int16 wrap(long v) {
    return static_cast<int16>(static_cast<std::uint16_t>(v));
}

// Truncation toward zero through a 64-bit integer, keeping the low 16 bits.
int16 truncate(long double v) {
    // The negated test also catches NaN, which fails both comparisons and so gives 0 instead of an
    // undefined conversion.
    if (!(v > -0x1p63L && v < 0x1p63L))
        return 0;
    return wrap(static_cast<long>(static_cast<std::int64_t>(v)));
}

} // namespace

int16 plain_height_at(int16 x, int16 z) {
    return demo_resources.height_map[(z & 255) * 256 + (x & 255)];
}

int16 plain_colour_at(int16 x, int16 z) {
    return demo_resources.colour_map[(z & 255) * 256 + (x & 255)];
}

int16 plain_shade(int16 mode, int16 c, double t) {
    const long double lt = t;
    if (mode == 1)
        return c;
    // Truncation comes before the multiplication, so shades move in steps of 64: t = 1.5 gives
    // 1.9375, cut to 1, which adds 64.
    if (mode == 2)
        return wrap(c + 64 * truncate(lt * t * 0.95 - 0.2));
    int16 v = truncate((long double)(c + 140) - lt * t * t * 23.0);
    if (t > 1.5 && v < 0)
        v = 0;
    return v;
}

double plain_march_column(int16 eye_x, int16 eye_z, int16 across, int16 rise, double t, int16 &mx,
                          int16 &mz) {
    int16 h, g;
    do {
        const long double lt = t;
        mx = truncate((long double)eye_x + across * lt);
        h = truncate((long double)eye_height + rise * lt);
        mz = truncate((long double)eye_z + eye_distance * lt);
        // t has moved on before the height test, so a hit on the step that reaches far_limit is
        // drawn as a miss.
        t = static_cast<double>(lt + 0.005);
        g = plain_height_at(mx, mz);
    } while (!(g > h || t >= far_limit));
    return t;
}

void plain_render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    for (double &depth : column_depth)
        depth = 1.0;
    const int16 eye_x = wrap(160 + camera_x);
    const int16 eye_z = wrap(flight_clock - eye_distance);
    int16 row_hits = 0;

    for (int16 r = 0; r < row_steps; ++r) {
        const int16 y = wrap(200 - r);
        // A row without hits leaves row_hits at 0, so every row above it is blanked without
        // marching; row 0 has no predecessor and is exempt.
        if (r != 0 && row_hits == 0) {
            for (int16 j = 0; j < columns; ++j)
                put_pixel(j, y, 0);
            continue;
        }
        row_hits = 0;
        const int16 rise = wrap(r - eye_height);
        for (int16 j = 0; j < columns; ++j) {
            const int16 across = wrap(j - 160);
            int16 mx, mz;
            const double t =
                plain_march_column(eye_x, eye_z, across, rise, column_depth[j], mx, mz);
            column_depth[j] = t;
            if (t < far_limit) {
                put_pixel(j, y,
                          static_cast<std::uint8_t>(
                              plain_shade(shading_mode, plain_colour_at(mx, mz), t)));
                ++row_hits;
            } else {
                put_pixel(j, y, 0);
            }
        }
    }
}

/*
 * Marches the landscape one row step at a time from just below the picture upward, keeping for
 * each column the t and sample count where the row below stopped, so no sample is marched twice.
 * Each pixel's colour and source go out together through one lambda. A second pass then walks
 * every column again from the start to record map heights, wherever its march ended.
 */
#include "traced_terrain.h"

#include "display/display.h"
#include "march.h"
#include "resources/resources.h"
#include "terrain.h"

namespace {

int16 map_byte(const uint8 *map, int16 x, int16 z) {
    // The masks wrap both coordinates onto the 256 x 256 map, negative ones included: z = -1 reads
    // map row 255.
    return map[(z & 255) * 256 + (x & 255)];
}

} // namespace

void render_terrain_traced(int16 shading_mode, int16 flight_clock, int16 camera_x,
                           pixel_source *sources, long frame) {
    const auto &r = demo_resources;
    const int16 x = eye_x(camera_x), z = eye_z(flight_clock);
    double column_depth[screen_width];
    int column_steps[screen_width]; // samples each column has taken: the step of its next sample
    for (int j = 0; j < screen_width; ++j) {
        column_depth[j] = first_t;
        column_steps[j] = 0;
    }
    int16 row_hits = 0;
    for (int row = 0; row < row_steps; ++row) {
        const int16 y = static_cast<int16>(screen_height - row);
        // Row step 0 is screen row 200, below the frame: marched, never shown.
        pixel_source *row_sources = y < screen_height ? sources + y * screen_width : nullptr;
        const auto put = [&](int j, uint8 colour, const pixel_source &source) {
            put_pixel(static_cast<int16>(j), y, colour);
            if (row_sources)
                row_sources[j] = source;
        };
        pixel_source sky;
        sky.by = pixel_writer::sky;
        sky.frame = frame;
        sky.row_step = static_cast<int16>(row);
        // The skip leaves row_hits at 0, so after one row without a hit every higher row is sky
        // too. Row step 0 is exempt because the count starts at 0 before anything has been
        // marched.
        if (row != 0 && row_hits == 0) {
            for (int j = 0; j < screen_width; ++j)
                put(j, 0, sky);
            continue;
        }
        row_hits = 0;
        for (int j = 0; j < screen_width; ++j) {
            double t = column_depth[j];
            int16 mx, h, mz, g;
            int step;
            do {
                mx = trunc16(ext(x) + ext(j - centre_column) * ext(t));
                // At t = 1.0 this is simply the row step's number; rows below eye_height sink as t
                // grows, rows above it climb.
                h = trunc16(ext(eye_height) + ext(row - eye_height) * ext(t));
                mz = trunc16(ext(z) + ext(eye_distance) * ext(t));
                // Taken before the increment, so it names the sample just computed, while t moves
                // on: a hit on a column's first sample has step 0 but is shaded with t = 1.005.
                step = column_steps[j]++;
                t = store(ext(t) + ext(t_step));
                g = map_byte(r.height_map, mx, mz);
            } while (!(g > h || t >= far_t));
            // Kept past far_t as well: such a column takes one more sample in each later marched
            // row, fails the limit again and stays sky.
            column_depth[j] = t;
            if (t < far_t) {
                pixel_source hit;
                hit.by = pixel_writer::terrain;
                hit.frame = frame;
                hit.row_step = static_cast<int16>(row);
                hit.step = static_cast<int16>(step);
                hit.t = t;
                hit.ray_height = h;
                hit.cell[0] = static_cast<uint8>(mx & 255);
                hit.cell[1] = static_cast<uint8>(mz & 255);
                hit.height = g;
                hit.colour = map_byte(r.colour_map, mx, mz);
                hit.mode = shading_mode;
                put(j, static_cast<uint8>(shade(shading_mode, hit.colour, t)), hit);
                row_hits = wrap16(row_hits + 1);
            } else {
                put(j, 0, sky);
            }
        }
    }
    // Each column's heights at every sample, marched or not, for its cross-section.
    std::vector<uint8> &heights = pc_column_heights();
    heights.resize(std::size_t(screen_width) * column_samples);
    for (int j = 0; j < screen_width; ++j) {
        double t = first_t;
        for (int step = 0; step < column_samples; ++step) {
            const int16 mx = trunc16(ext(x) + ext(j - centre_column) * ext(t));
            const int16 mz = trunc16(ext(z) + ext(eye_distance) * ext(t));
            // Samples of one column lie together, so column j's begin at j * column_samples.
            heights[j * column_samples + step] = static_cast<uint8>(map_byte(r.height_map, mx, mz));
            t = store(ext(t) + ext(t_step));
        }
    }
}

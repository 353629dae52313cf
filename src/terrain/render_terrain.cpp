// The landscape renderer. The march of the rules (each column resumes where the row below stopped,
// samples at t = 1.0, 1.005, ... until the terrain rises above the ray or t reaches 2.0) is turned
// around: every column walks the same 200 drawing steps, and what a step does depends on the row
// it is drawing only through one table lookup. So the frame is built step by step across all
// columns, from tables of what never changes and a few per-frame values, in integers only.
//
// For column j the march is: row r = 0; for k = 0 ... 199: if the ray of row r at step k is below
// the map height at its cell, row r is drawn with that cell's colour and r = r + 1. Rows r and up
// are then sky. This is the rules' march exactly: a row resumes one step past the sample that
// ended the row below (the column's depth), a row whose march reaches step 200 is sky, and so is
// every row above it (that column has passed the far limit for good). A row step with no hit in
// any column leaves every column past the far limit, so the rules' early-sky shortcut changes
// nothing and the columns are independent.
#include "render_terrain.h"

#include "demo/resources.h"
#include "terrain.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr int columns = 320;
constexpr int row_steps = 201;
constexpr int eye_height = 175;
constexpr int eye_distance = 277;
constexpr int map_heights = 256;
constexpr int row_bytes = 320;
constexpr int frame_bytes = 64000;
constexpr int shading_modes = 3;

// t_k for k <= 200 lies in [1, 2), so it is a whole number of units of 2^-52.
constexpr int unit_bits = 52;
constexpr std::int64_t fraction_mask = (std::int64_t{1} << unit_bits) - 1;

// a * t_k as floor(a * t_k) and whether anything is left below the point.
struct split_product {
    int whole;
    bool fraction;
};

struct march_tables {
    double t[drawing_steps + 1];
    std::int64_t units[drawing_steps + 1];
    // Per column and step: 2 * floor((j - 160) * t_k), plus 1 when the product is not whole.
    int16 across[columns][drawing_steps];
    // Per step, the 256 bytes a sample looks up: for each map height g, how many row steps have
    // a ray below g there (the rays of a step rise with the row, so these are the rows
    // 0 ... count - 1); then, per shading mode, the pixel of each colour-map byte.
    struct step_bytes {
        uint8 rows_below[map_heights];
        uint8 pixels[shading_modes][256];
    } steps[drawing_steps];
    // Per shading mode (1, 2, else 3) and step: the offset of shading_offset.
    int16 shading[shading_modes][drawing_steps];
};

march_tables tables;

split_product split(int a, int k) {
    // |a| < 2^9 and t_k < 2^53 units, so the product is exact in 64 bits, as it is on the FPU.
    const std::int64_t product = a * tables.units[k];
    const std::int64_t fraction = product & fraction_mask;
    return {static_cast<int>((product - fraction) >> unit_bits), fraction != 0};
}

// Truncation toward zero of e + a * t_k: down while the sum is at least 0, up below.
int coordinate(int e, split_product p) {
    const int below = e + p.whole;
    return below + (below < 0 && p.fraction);
}

int shading_index(int16 mode) {
    return mode == 1 ? 0 : mode == 2 ? 1 : 2;
}

void build_tables() {
    double t = 1.0;
    for (int k = 0; k <= drawing_steps; ++k) {
        tables.t[k] = t;
        tables.units[k] = static_cast<std::int64_t>(std::ldexp(t, unit_bits));
        t = store(ext(t) + ext(0.005));
    }
    for (int k = 0; k < drawing_steps; ++k) {
        for (int j = 0; j < columns; ++j) {
            const split_product p = split(j - 160, k);
            tables.across[j][k] = static_cast<int16>(2 * p.whole + p.fraction);
        }
        int rows_at[row_steps];
        for (int r = 0; r < row_steps; ++r)
            rows_at[r] = coordinate(eye_height, split(r - eye_height, k));
        for (int g = 0; g < map_heights; ++g)
            tables.steps[k].rows_below[g] =
                static_cast<uint8>(std::lower_bound(rows_at, rows_at + row_steps, g) - rows_at);
        // A hit at step k is drawn with t after its step. The offsets follow from shade: mode 1
        // adds nothing, mode 2 a band that does not depend on c, and mode 3 is c plus a constant,
        // cut at 0.
        const double drawn_at = tables.t[k + 1];
        tables.shading[0][k] = 0;
        tables.shading[1][k] = shade(2, 0, drawn_at);
        tables.shading[2][k] = static_cast<int16>(shade(3, 255, drawn_at) - 255);
        for (int m = 0; m < shading_modes; ++m)
            for (int c = 0; c < 256; ++c)
                tables.steps[k].pixels[m][c] =
                    static_cast<uint8>(std::max(0, c + tables.shading[m][k]));
    }
}

const march_tables &built_tables() {
    static const bool built = (build_tables(), true);
    (void)built;
    return tables;
}

// The map cells column j samples at every step: z_k * 256 + x, with x = (eye_x + floor or ceil
// of (j - 160) * t_k) & 255. The sum is negative exactly when floor(...) < -eye_x; `bound` is
// -eye_x clamped to the products' range.
void column_cells_scalar(const int16 *across, const uint16 *z_rows, int16 eye_x, int16 bound,
                         uint16 *cells) {
    for (int k = 0; k < drawing_steps; ++k) {
        const int16 whole = static_cast<int16>(across[k] >> 1);
        const int up = (across[k] & 1) & (whole < bound);
        cells[k] = static_cast<uint16>(z_rows[k] + ((eye_x + whole + up) & 255));
    }
}

#if defined(__GNUC__)
// Eight 16-bit lanes: SSE2 on x86-64, NEON on aarch64, SIMD128 in WebAssembly (or scalar code
// where the target has none).
typedef int16 int16x8 __attribute__((vector_size(16)));
constexpr int lanes = 8;
static_assert(drawing_steps % lanes == 0);

void column_cells_vector(const int16 *across, const uint16 *z_rows, int16 eye_x, int16 bound,
                         uint16 *cells) {
    for (int k = 0; k < drawing_steps; k += lanes) {
        int16x8 split, z;
        std::memcpy(&split, across + k, sizeof split);
        std::memcpy(&z, z_rows + k, sizeof z);
        const int16x8 whole = split >> 1;
        const int16x8 up = (split & 1) & (whole < bound);
        const int16x8 cell = z + ((eye_x + whole + up) & 255);
        std::memcpy(cells + k, &cell, sizeof cell);
    }
}
#endif

using column_cells_fn = void (*)(const int16 *, const uint16 *, int16, int16, uint16 *);

// Columns marched side by side, so that each one's chain from row to row overlaps the others'.
constexpr int interleaved = 4;
static_assert(columns % interleaved == 0);

// Pixels go straight into the frame, one per sample: a sample that does not hit writes the pixel
// of the row it is still on, which a later hit of that row overwrites, or the sky pass at the end
// clears. Row step 0 (screen row 200, below the frame) lands on row step 1's pixel, which is
// always written after it. Every pixel of the finished frame is what put_pixel would have left;
// the frame is the only thing the rest of the demo sees.
template <column_cells_fn column_cells>
void render(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    const march_tables &tab = built_tables();
    const uint8 *heights = demo_resources.height_map;
    const uint8 *colours = demo_resources.colour_map;
    uint8 *frame = demo_resources.frame_buffer;
    const int mode = shading_index(shading_mode);

    const int16 eye_x = wrap16(160 + camera_x);
    const int16 eye_z = wrap16(flight_clock - eye_distance);
    const int16 bound = static_cast<int16>(std::clamp(-eye_x, -512, 512));
    uint16 z_rows[drawing_steps];
    for (int k = 0; k < drawing_steps; ++k)
        z_rows[k] = static_cast<uint16>((coordinate(eye_z, split(eye_distance, k)) & 255) * 256);
    // Where each row step's pixels go: row step r on screen row 200 - r, row step 0 on row
    // step 1's row.
    uint16 row_offset[row_steps];
    for (int r = 0; r < row_steps; ++r)
        row_offset[r] = static_cast<uint16>(frame_bytes - row_bytes * std::max(r, 1));

    std::memset(frame, 0, frame_bytes);
    uint16 cells[interleaved][drawing_steps];
    for (int j0 = 0; j0 < columns; j0 += interleaved) {
        for (int i = 0; i < interleaved; ++i)
            column_cells(tab.across[j0 + i], z_rows, eye_x, bound, cells[i]);
        // The rows live in locals, not an array: the pixel stores could alias an array.
        unsigned r0 = 0, r1 = 0, r2 = 0, r3 = 0;
        uint8 *out = frame + j0;
        for (int k = 0; k < drawing_steps; ++k) {
            const uint8 *rows_below = tab.steps[k].rows_below;
            const uint8 *pixels = tab.steps[k].pixels[mode];
            const auto sample = [&](unsigned r, int i) {
                const unsigned cell = cells[i][k];
                out[row_offset[r] + i] = pixels[colours[cell]];
                return r + (r < rows_below[heights[cell]]);
            };
            r0 = sample(r0, 0);
            r1 = sample(r1, 1);
            r2 = sample(r2, 2);
            r3 = sample(r3, 3);
        }
        // Rows from each column's last row up are sky; only that last row can hold a pixel.
        out[row_offset[r0]] = 0;
        out[row_offset[r1] + 1] = 0;
        out[row_offset[r2] + 2] = 0;
        out[row_offset[r3] + 3] = 0;
    }
}

} // namespace

double step_parameter(int k) {
    return built_tables().t[k];
}

int16 ray_coordinate(int e, int a, int k) {
    built_tables();
    return wrap16(coordinate(e, split(a, k)));
}

int16 shading_offset(int16 mode, int k) {
    return built_tables().shading[shading_index(mode)][k];
}

int16 shade(int16 mode, int16 c, double t) {
    if (mode == 1)
        return c;
    if (mode == 2)
        return wrap16(c + 64 * trunc16(ext(t) * ext(t) * ext(0.95) - ext(0.2)));
    int16 v = trunc16(ext(c + 140) - ext(t) * ext(t) * ext(t) * ext(23.0));
    if (t > 1.5 && v < 0)
        v = 0;
    return v;
}

void render_terrain_scalar(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render<column_cells_scalar>(shading_mode, flight_clock, camera_x);
}

#if defined(__GNUC__)
void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render<column_cells_vector>(shading_mode, flight_clock, camera_x);
}
#else
void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render_terrain_scalar(shading_mode, flight_clock, camera_x);
}
#endif

void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render_terrain_vector(shading_mode, flight_clock, camera_x);
}

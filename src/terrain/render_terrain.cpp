// The landscape renderer. The march of the rules (each column resumes where the row below stopped,
// samples at t = 1.0, 1.005, ... until the terrain rises above the ray or t reaches 2.0) is turned
// around: every column walks the same 200 drawing steps, and what a step does depends on the row
// it is drawing only through one table lookup. So each column is marched through the steps with
// tables of what never changes and a few per-frame values, in integers only: a sample is three
// lookups (the height and colour of its cell, the rows whose ray passes below that height), a
// compare and one pixel store, about ten instructions.
//
// For column j the march is: row r = 0; for k = 0 ... 199: if the ray of row r at step k is below
// the map height at its cell, row r is drawn with that cell's colour and r = r + 1. Rows r and up
// are then sky. This is the rules' march exactly: a row resumes one step past the sample that
// ended the row below (the column's depth), a row whose march reaches step 200 is sky, and so is
// every row above it (that column has passed the far limit for good). A row step with no hit in
// any column leaves every column past the far limit, so the rules' early-sky shortcut changes
// nothing and the columns are independent.
#include "render_terrain.h"

#include "resources/resources.h"
#include "terrain.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

namespace {

constexpr int columns = screen_width;
constexpr int map_heights = 256;
constexpr int row_bytes = screen_width;
constexpr int shading_modes = 3;
// Steps marched by all columns before the next block of steps.
constexpr int block_steps = 40;
static_assert(drawing_steps % block_steps == 0);

// t_k for k <= 200 lies in [1, 2), so it is a whole number of units of 2^-52.
constexpr int unit_bits = 52;
constexpr std::int64_t fraction_mask = (std::int64_t{1} << unit_bits) - 1;

// What a block of steps does with its shading offsets: nothing (they are all 0), add them (none is
// negative), or add them and cut the sum at 0.
enum offset_use { no_offset, add_offset, add_and_cut };

// a * t_k as its floor and whether it has a fractional part.
struct split_product {
    int whole;
    bool fraction;
};

// Every table but the shading offsets follows from the steps in integers, so the compiler makes
// them and start-up makes none. Each is a constant of its own, as a compiler bounds the work of
// making one constant (clang at about a million steps) and each is well within that apart.
struct step_table {
    double t[drawing_steps + 1];
    std::int64_t units[drawing_steps + 1];
};

// t_k + 0.005 as the FPU stores it: the extended sum of the two doubles is exact (at most 62
// bits), so storing it rounds once, as a double addition does.
constexpr step_table make_steps() {
    step_table steps{};
    double t = first_t;
    for (int k = 0; k <= drawing_steps; ++k) {
        steps.t[k] = t;
        steps.units[k] = static_cast<std::int64_t>(t * (fraction_mask + 1));
        t += t_step;
    }
    return steps;
}

constexpr step_table steps = make_steps();

constexpr split_product split(int a, int k) {
    // |a| < 2^9 and t_k < 2^53 units, so the product is exact in 64 bits, as it is on the FPU.
    const std::int64_t product = a * steps.units[k];
    const std::int64_t fraction = product & fraction_mask;
    return {static_cast<int>((product - fraction) / (fraction_mask + 1)), fraction != 0};
}

// Truncation toward zero of e + a * t_k: down while the sum is at least 0, up below.
constexpr int coordinate(int e, split_product p) {
    const int below = e + p.whole;
    return below + (below < 0 && p.fraction);
}

// Per column and step: 2 * floor((j - 160) * t_k), plus 1 when the product is not whole.
struct across_table {
    int16 at[columns][drawing_steps];
};

constexpr across_table make_across() {
    across_table across{};
    for (int j = 0; j < columns; ++j)
        for (int k = 0; k < drawing_steps; ++k) {
            const split_product p = split(j - centre_column, k);
            across.at[j][k] = static_cast<int16>(2 * p.whole + p.fraction);
        }
    return across;
}

constexpr across_table across_products = make_across();

struct row_tables {
    // Per step, for each map height g, the rows whose ray passes below g at this step: the rays
    // of a step rise with the row, so these are row steps 0 ... n - 1, kept as the frame offset
    // of row step n, 64000 - 320 n.
    uint16 row_limit[drawing_steps][map_heights];
    // Row step 0's ray is below height 0 from this step on, so its march ends there at the
    // latest.
    int row_step_0_ends;
};

constexpr row_tables make_rows() {
    row_tables rows{};
    rows.row_step_0_ends = drawing_steps;
    for (int k = 0; k < drawing_steps; ++k) {
        int rows_at[row_steps]{};
        for (int r = 0; r < row_steps; ++r)
            rows_at[r] = coordinate(eye_height, split(r - eye_height, k));
        // The rows' heights rise with the row, so the rows below g only grow with g. Row step
        // 200 never takes a drawing step, so all 201 rows below g is the same as the 200 that can
        // be drawn.
        int below = 0;
        for (int g = 0; g < map_heights; ++g) {
            while (below < row_steps && rows_at[below] < g)
                ++below;
            rows.row_limit[k][g] =
                static_cast<uint16>(frame_size - row_bytes * std::min(below, drawing_steps));
        }
        if (rows_at[0] < 0)
            rows.row_step_0_ends = std::min(rows.row_step_0_ends, k);
    }
    return rows;
}

constexpr row_tables rows = make_rows();

struct shading_tables {
    // Per shading mode (1, 2, else 3) and step: the offset of shading_offset.
    int16 offset[shading_modes][drawing_steps];
    // Per shading mode and block of steps: what its offsets ask of a pixel. Mode 1's are all 0,
    // and only the far steps of mode 3 have negative ones.
    offset_use use[shading_modes][drawing_steps / block_steps];
};

int shading_index(int16 mode) {
    return mode == 1 ? 0 : mode == 2 ? 1 : 2;
}

// A hit at step k is drawn with t after its step. The offsets follow from shade: mode 1 adds
// nothing, mode 2 a band that does not depend on c, and mode 3 is c plus a constant, cut at 0.
// Shade computes in the software extended arithmetic, which the compiler cannot run, so these are
// made at the first frame: 400 shades.
shading_tables make_shading() {
    shading_tables shading{};
    for (int k = 0; k < drawing_steps; ++k) {
        const double drawn_at = steps.t[k + 1];
        shading.offset[0][k] = 0;
        shading.offset[1][k] = shade(2, 0, drawn_at);
        shading.offset[2][k] = static_cast<int16>(shade(3, 255, drawn_at) - 255);
        for (int m = 0; m < shading_modes; ++m)
            shading.use[m][k / block_steps] =
                std::max(shading.use[m][k / block_steps], shading.offset[m][k] < 0   ? add_and_cut
                                                          : shading.offset[m][k] > 0 ? add_offset
                                                                                     : no_offset);
    }
    return shading;
}

const shading_tables &shading() {
    static const shading_tables made = make_shading();
    return made;
}

// The map cells column j samples at a block's steps: z_k * 256 + x, with x = (eye_x + floor or ceil
// of (j - 160) * t_k) & 255. The sum is negative exactly when floor(...) < -eye_x; `bound` is
// -eye_x clamped to the products' range.
void column_cells_scalar(const int16 *across, const uint16 *z_rows, int16 eye_x, int16 bound,
                         uint16 *cells) {
    for (int k = 0; k < block_steps; ++k) {
        const int16 whole = static_cast<int16>(across[k] >> 1);
        const int up = (across[k] & 1) & (whole < bound);
        cells[k] = static_cast<uint16>(z_rows[k] + ((eye_x + whole + up) & 255));
    }
}

// Eight 16-bit lanes: SSE2 on x86-64, NEON on aarch64, SIMD128 in WebAssembly (or scalar code
// where the target has none).
typedef int16 int16x8 __attribute__((vector_size(16)));
typedef uint16 uint16x8 __attribute__((vector_size(16)));
constexpr int lanes = 8;
static_assert(block_steps % lanes == 0);

void column_cells_vector(const int16 *across, const uint16 *z_rows, int16 eye_x, int16 bound,
                         uint16 *cells) {
    for (int k = 0; k < block_steps; k += lanes) {
        int16x8 split;
        uint16x8 z;
        std::memcpy(&split, across + k, sizeof split);
        std::memcpy(&z, z_rows + k, sizeof z);
        const int16x8 whole = split >> 1;
        const int16x8 up = (split & 1) & (whole < bound);
        // Only the low 8 bits of the sum count, so it may wrap (unsigned, where that is
        // defined).
        const uint16x8 x = ((uint16x8)(whole + up) + static_cast<uint16>(eye_x)) & 255;
        const uint16x8 cell = z + x;
        std::memcpy(cells + k, &cell, sizeof cell);
    }
}

using column_cells_fn = void (*)(const int16 *, const uint16 *, int16, int16, uint16 *);

// Columns marched side by side, so that each one's chain from row to row overlaps the others'.
constexpr int interleaved = 8;
static_assert(columns % interleaved == 0);

constexpr unsigned below_frame = frame_size;
constexpr unsigned bottom_row = frame_size - row_bytes;

// One sample of one column, `at` being the frame offset of the row it is on: writes that row's
// pixel for this cell (its colour plus the step's shading offset, cut at 0; shading_offset says
// why that is shade's pixel), and moves up a row on a hit. Row step 0's offset is below the frame;
// its pixel goes to row step 1's place instead. `use` says what the offset may be, so that a sum
// that cannot be negative is not cut, and an offset that is 0 not added.
template <bool row_step_0, offset_use use>
inline std::size_t sample(std::size_t at, uint8 height, uint8 colour, const uint16 *row_limit,
                          int shading, uint8 *out) {
    out[row_step_0 ? std::min<std::size_t>(at, bottom_row) : at] =
        static_cast<uint8>(use == add_and_cut  ? std::max(0, colour + shading)
                           : use == add_offset ? colour + shading
                                               : colour);
    return at > row_limit[height] ? at - row_bytes : at;
}

// Pixels go straight into the frame, one per sample: a sample that does not hit writes the
// pixel of the row it is still on, which a later hit of that row overwrites, or the sky pass at
// the end clears. Row step 0 (screen row 200, below the frame) lands on row step 1's pixel,
// which is always written after it. Every pixel of the finished frame is what put_pixel would
// have left; the frame is the only thing the rest of the demo sees.
template <column_cells_fn column_cells>
void render(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    const shading_tables &shades = shading();
    const uint8 *heights = demo_resources.height_map;
    const uint8 *colours = demo_resources.colour_map;
    uint8 *frame = demo_resources.frame_buffer;
    const int mode = shading_index(shading_mode);

    const int16 x = eye_x(camera_x), z = eye_z(flight_clock);
    const int16 bound = static_cast<int16>(std::clamp(-x, -512, 512));
    uint16 z_rows[drawing_steps];
    for (int k = 0; k < drawing_steps; ++k)
        z_rows[k] = static_cast<uint16>((coordinate(z, split(eye_distance, k)) & 255) * 256);

    std::memset(frame, 0, frame_size);
    // The steps go in blocks, all columns through one block before the next, so that the
    // block's step tables stay in the first-level cache.
    std::size_t row_at[columns];
    std::fill(row_at, row_at + columns, below_frame);
    uint16 cells[interleaved][block_steps];
    for (int k0 = 0; k0 < drawing_steps; k0 += block_steps) {
        // Row step 0 may still be marching in the first steps, and its pixels go elsewhere.
        const int first_steps = std::clamp(rows.row_step_0_ends + 1 - k0, 0, block_steps);
        for (int j0 = 0; j0 < columns; j0 += interleaved) {
            for (int i = 0; i < interleaved; ++i)
                column_cells(across_products.at[j0 + i] + k0, z_rows + k0, x, bound, cells[i]);
            // Locals, not the array: the pixel stores could alias it and force it to memory.
            std::size_t at0 = row_at[j0], at1 = row_at[j0 + 1], at2 = row_at[j0 + 2],
                        at3 = row_at[j0 + 3], at4 = row_at[j0 + 4], at5 = row_at[j0 + 5],
                        at6 = row_at[j0 + 6], at7 = row_at[j0 + 7];
            uint8 *out = frame + j0;
            const auto march = [&](auto row_step_0, auto use, int from, int to) {
                for (int k = from; k < to; ++k) {
                    const uint16 *limit = rows.row_limit[k0 + k];
                    const int shading = shades.offset[mode][k0 + k];
                    at0 = sample<row_step_0, use>(at0, heights[cells[0][k]], colours[cells[0][k]],
                                                  limit, shading, out);
                    at1 = sample<row_step_0, use>(at1, heights[cells[1][k]], colours[cells[1][k]],
                                                  limit, shading, out + 1);
                    at2 = sample<row_step_0, use>(at2, heights[cells[2][k]], colours[cells[2][k]],
                                                  limit, shading, out + 2);
                    at3 = sample<row_step_0, use>(at3, heights[cells[3][k]], colours[cells[3][k]],
                                                  limit, shading, out + 3);
                    at4 = sample<row_step_0, use>(at4, heights[cells[4][k]], colours[cells[4][k]],
                                                  limit, shading, out + 4);
                    at5 = sample<row_step_0, use>(at5, heights[cells[5][k]], colours[cells[5][k]],
                                                  limit, shading, out + 5);
                    at6 = sample<row_step_0, use>(at6, heights[cells[6][k]], colours[cells[6][k]],
                                                  limit, shading, out + 6);
                    at7 = sample<row_step_0, use>(at7, heights[cells[7][k]], colours[cells[7][k]],
                                                  limit, shading, out + 7);
                }
            };
            const auto march_using = [&](auto row_step_0, int from, int to) {
                switch (shades.use[mode][k0 / block_steps]) {
                case no_offset:
                    return march(row_step_0, std::integral_constant<offset_use, no_offset>(), from,
                                 to);
                case add_offset:
                    return march(row_step_0, std::integral_constant<offset_use, add_offset>(), from,
                                 to);
                case add_and_cut:
                    return march(row_step_0, std::integral_constant<offset_use, add_and_cut>(),
                                 from, to);
                }
            };
            march_using(std::true_type(), 0, first_steps);
            march_using(std::false_type(), first_steps, block_steps);
            row_at[j0] = at0;
            row_at[j0 + 1] = at1;
            row_at[j0 + 2] = at2;
            row_at[j0 + 3] = at3;
            row_at[j0 + 4] = at4;
            row_at[j0 + 5] = at5;
            row_at[j0 + 6] = at6;
            row_at[j0 + 7] = at7;
        }
    }
    // Rows from each column's last row up are sky; only that last row can hold a pixel.
    for (int j = 0; j < columns; ++j)
        frame[std::min<std::size_t>(row_at[j], bottom_row) + j] = 0;
}

} // namespace

double step_parameter(int k) {
    return steps.t[k];
}

int16 ray_coordinate(int e, int a, int k) {
    return wrap16(coordinate(e, split(a, k)));
}

int16 shading_offset(int16 mode, int k) {
    return shading().offset[shading_index(mode)][k];
}

void render_terrain_scalar(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render<column_cells_scalar>(shading_mode, flight_clock, camera_x);
}

void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render<column_cells_vector>(shading_mode, flight_clock, camera_x);
}

void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render_terrain_vector(shading_mode, flight_clock, camera_x);
}

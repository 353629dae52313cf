// The landscape renderer. The march of the rules (each column resumes where the row below stopped,
// samples at t = 1.0, 1.005, ... until the terrain rises above the ray or t reaches 2.0) is turned
// around: every column walks the same drawing steps, and what a step does depends on the row it is
// drawing only through one table lookup. So each column is marched through the steps with tables
// of what never changes and a few per-frame values, in integers only: a sample is three lookups
// (the height and colour of its cell, the rows whose ray passes below that height), a compare and
// one pixel store, about ten instructions.
//
// For column j the march is: row r = 0; for k = 0 ... 199: if the ray of row r at step k is below
// the map height at its cell, row r is drawn with that cell's colour and r = r + 1. Rows r and up
// are then sky. This is the rules' march exactly: a row resumes one step past the sample that
// ended the row below (the column's depth), a row whose march reaches step 200 is sky, and so is
// every row above it (that column has passed the far limit for good). A row step with no hit in
// any column leaves every column past the far limit, so the rules' early-sky shortcut changes
// nothing and the columns are independent.
//
// The tables follow from a geometry (march_geometry): where each column's and row's rays point and
// the step. The same rules make them for the original's, as constants the compiler makes, and for
// any other (the hd view's, with fractional columns and rows and a step scaled to its rows) at its
// first frame; one march loop reads either.
#include "render_terrain.h"

#include "march_threads.h"
#include "resources/resources.h"
#include "terrain.h"
#include "view/hd_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

constexpr int map_heights = 256;
constexpr int shading_modes = 3;

// t_k below the far limit lies in [1, 2), so it is a whole number of units of 2^-52.
constexpr int unit_bits = 52;

// Between two frames the hd view's eye stands a fraction of a cell across, in these parts.
constexpr int fraction_parts = 128;

// What a block of steps does with its shading offsets: nothing (they are all 0), add them (none is
// negative), or add them and cut the sum at 0.
enum offset_use { no_offset, add_offset, add_and_cut };

// a * t_k as its floor and whether it has a fractional part.
struct split_product {
    int whole;
    bool fraction;
};

// (numerator / denominator) * t for t in units of 2^-52, exactly: the numerators of every
// geometry are below 2^31 and t_k below 2^53 units, so the product fits 128 bits. For a whole
// multiplier (the original's) this is its product with t_k, which the FPU forms exactly too.
constexpr split_product split(std::int64_t numerator, std::int64_t denominator,
                              std::int64_t units) {
    const __int128 product = static_cast<__int128>(numerator) * units;
    if (denominator == 1) // a whole multiplier, as every one of the original's: its floor a shift
        return {static_cast<int>(product >> unit_bits),
                (product & ((__int128{1} << unit_bits) - 1)) != 0};
    const __int128 divisor = static_cast<__int128>(denominator) << unit_bits;
    __int128 whole = product / divisor; // toward zero
    const __int128 rest = product - whole * divisor;
    if (rest < 0)
        --whole;
    return {static_cast<int>(whole), rest != 0};
}

// The fraction of the same product in 128ths: 2 * floor(128 * fraction), plus 1 when that is not
// whole, for moments of the hd view that put the eye a number of 128ths of a cell across.
constexpr uint8 split_fraction(std::int64_t numerator, std::int64_t denominator,
                               std::int64_t units) {
    const __int128 product = static_cast<__int128>(numerator) * units;
    const __int128 divisor = static_cast<__int128>(denominator) << unit_bits;
    __int128 rest = product % divisor; // toward zero, so in (-divisor, divisor)
    if (rest < 0)
        rest += divisor;
    const __int128 scaled = rest * fraction_parts;
    return static_cast<uint8>(2 * (scaled / divisor) + (scaled % divisor != 0));
}

// Truncation toward zero of e + a * t_k: down while the sum is at least 0, up below.
constexpr int coordinate(int e, split_product p) {
    const int below = e + p.whole;
    return below + (below < 0 && p.fraction);
}

// The step of a geometry, and the sequence it makes.
constexpr double step_of(const march_geometry &geometry) {
    return t_step * static_cast<double>(geometry.row_unit) /
           static_cast<double>(geometry.denominator);
}

// t_k for k = 0 ... count - 1 and their units. t_k + step needs at most 64 bits for a step of at
// least 2^-11 (0.005, or any of 2,048 rows or fewer), so the extended sum is exact and storing it
// rounds once, as this double addition does.
constexpr void make_steps(const march_geometry &geometry, int count, double *t,
                          std::int64_t *units) {
    const double step = step_of(geometry);
    double at = first_t;
    for (int k = 0; k < count; ++k) {
        t[k] = at;
        units[k] =
            static_cast<std::int64_t>(at * static_cast<double>(std::int64_t{1} << unit_bits));
        at += step;
    }
}

// The steps whose samples can draw: those whose t after the step is below the far limit.
constexpr int drawing_steps_of(const march_geometry &geometry) {
    const double step = step_of(geometry);
    int steps = 0;
    for (double at = first_t + step; at < far_t; at += step)
        ++steps;
    return steps;
}

// Per column and step: 2 * floor(across * t_k), plus 1 when the product is not whole, and, where
// `fractions` is given, the product's split_fraction; for columns first ... first + count - 1. They
// lie in the order the march reads them: block by block of `block` steps, in each block column
// after column (the last block's steps past the drawing steps are zeros).
constexpr void make_across(const march_geometry &geometry, const std::int64_t *units, int steps,
                           int block, int first, int count, int16 *across, uint8 *fractions) {
    for (int j = first; j < first + count; ++j)
        for (int k = 0; k < steps; ++k) {
            const std::int64_t numerator = j * geometry.column_unit - geometry.column_origin;
            const split_product p = split(numerator, geometry.denominator, units[k]);
            const std::size_t at =
                (std::size_t(k / block) * geometry.columns + j) * block + k % block;
            across[at] = static_cast<int16>(2 * p.whole + p.fraction);
            if (fractions)
                fractions[at] = split_fraction(numerator, geometry.denominator, units[k]);
        }
}

// The height of row step n's ray at the step of `units`.
constexpr int row_height(const march_geometry &geometry, int n, std::int64_t units) {
    return coordinate(eye_height, split(n * geometry.row_unit - eye_height * geometry.denominator,
                                        geometry.denominator, units));
}

// Per step, for each map height g, the rows whose ray passes below g at this step: the rays of a
// step rise with the row, so these are row steps 0 ... n - 1, kept as the picture offset of row
// step n, (rows - n) * row_bytes. A column takes at most one row a step, so n is cut at the
// drawing steps (which are no more than the rows): it never goes past the top row. Made for steps
// first ... first + count - 1 of `steps`; returns the first of them from which row step 0's ray is
// below height 0, where its march ends at the latest (or `steps`).
template <typename row_offset>
constexpr int make_rows(const march_geometry &geometry, const std::int64_t *units, int steps,
                        int first, int count, row_offset *row_limit) {
    int row_step_0_ends = steps;
    for (int k = first; k < first + count; ++k) {
        int below = 0, height = row_height(geometry, 0, units[k]);
        for (int g = 0; g < map_heights; ++g) {
            while (below <= geometry.rows && height < g)
                if (++below <= geometry.rows)
                    height = row_height(geometry, below, units[k]);
            row_limit[std::size_t(k) * map_heights + g] = static_cast<row_offset>(
                (geometry.rows - std::min(below, steps)) * geometry.row_bytes);
        }
        if (row_height(geometry, 0, units[k]) < 0)
            row_step_0_ends = std::min(row_step_0_ends, k);
    }
    return row_step_0_ends;
}

// Steps marched by all columns before the next block of steps, so that the block's step tables
// stay in the first-level cache: 40 steps of two-byte row offsets, 24 of four-byte ones.
template <typename row_offset> constexpr int block_steps = sizeof(row_offset) == 2 ? 40 : 24;

// Eight 16-bit lanes: SSE2 on x86-64, NEON on aarch64, SIMD128 in WebAssembly (or scalar code
// where the target has none).
typedef int16 int16x8 __attribute__((vector_size(16)));
typedef uint16 uint16x8 __attribute__((vector_size(16)));
typedef uint8 uint8x8 __attribute__((vector_size(8)));
constexpr int lanes = 8;
static_assert(block_steps<uint16> % lanes == 0 && block_steps<std::uint32_t> % lanes == 0);

// Columns marched side by side, so that each one's chain from row to row overlaps the others'.
constexpr int interleaved = 8;

// Everything the march loop reads of a geometry's tables.
template <typename row_offset> struct march_plan {
    int columns, rows, steps;
    std::size_t row_bytes;
    const std::int64_t *units;   // t_k for k = 0 ... steps
    const int16 *across;         // block b's column j at across + (b * columns + j) * block
    const uint8 *fractions;      // in the same places, or none (the original's)
    const row_offset *row_limit; // step k's at row_limit + k * map_heights
    int row_step_0_ends;
    const int16 *offset;   // mode m's shading offsets at offset + m * steps
    const offset_use *use; // mode m's blocks at use + m * blocks
};

constexpr int blocks_of(int steps, int block) {
    return (steps + block - 1) / block;
}

// The original's tables, which follow from its steps in integers, so the compiler makes them and
// start-up makes none. Each is a constant of its own, as a compiler bounds the work of making one
// constant (clang at about a million steps) and each is well within that apart.
constexpr int original_steps = drawing_steps_of(original_geometry);
static_assert(original_steps == drawing_steps && drawing_steps % block_steps<uint16> == 0);

struct step_table {
    double t[drawing_steps + 1];
    std::int64_t units[drawing_steps + 1];
};

constexpr step_table make_original_steps() {
    step_table steps{};
    make_steps(original_geometry, drawing_steps + 1, steps.t, steps.units);
    return steps;
}

constexpr step_table steps = make_original_steps();

struct across_table {
    int16 at[screen_width * drawing_steps];
};

constexpr across_table make_original_across() {
    across_table across{};
    make_across(original_geometry, steps.units, drawing_steps, block_steps<uint16>, 0, screen_width,
                across.at, nullptr);
    return across;
}

constexpr across_table across_products = make_original_across();

struct row_tables {
    // Frame offsets, of 64000 - 320 n.
    uint16 row_limit[drawing_steps * map_heights];
    int row_step_0_ends;
};

constexpr row_tables make_original_rows() {
    row_tables rows{};
    rows.row_step_0_ends =
        make_rows(original_geometry, steps.units, drawing_steps, 0, drawing_steps, rows.row_limit);
    return rows;
}

constexpr row_tables rows = make_original_rows();

int shading_index(int16 mode) {
    return mode == 1 ? 0 : mode == 2 ? 1 : 2;
}

// Per shading mode (1, 2, else 3) and step, the offset of shading_offset; and per mode and block
// of steps, what its offsets ask of a pixel (mode 1's are all 0, and only the far steps of mode 3
// have negative ones). A hit at step k is drawn with t after its step. The offsets follow from
// shade: mode 1 adds nothing, mode 2 a band that does not depend on c, and mode 3 is c plus a
// constant, cut at 0. Shade computes in the software extended arithmetic, which the compiler
// cannot run, so these are made at a geometry's first frame: two shades a step.
void make_shading(const double *t, int steps, int block, int16 *offset, offset_use *use) {
    const int blocks = blocks_of(steps, block);
    std::fill(use, use + shading_modes * blocks, no_offset);
    for (int k = 0; k < steps; ++k) {
        const double drawn_at = t[k + 1];
        offset[k] = 0;
        offset[steps + k] = shade(2, 0, drawn_at);
        offset[2 * steps + k] = static_cast<int16>(shade(3, 255, drawn_at) - 255);
        for (int m = 0; m < shading_modes; ++m) {
            const int16 o = offset[m * steps + k];
            offset_use &u = use[m * blocks + k / block];
            u = std::max(u, o < 0 ? add_and_cut : o > 0 ? add_offset : no_offset);
        }
    }
}

struct shading_tables {
    int16 offset[shading_modes * drawing_steps];
    offset_use use[shading_modes * (drawing_steps / block_steps<uint16>)];
};

const shading_tables &shading() {
    static const shading_tables made = [] {
        shading_tables s{};
        make_shading(steps.t, drawing_steps, block_steps<uint16>, s.offset, s.use);
        return s;
    }();
    return made;
}

march_plan<uint16> original_plan() {
    const shading_tables &shades = shading();
    return {screen_width,         screen_height,      drawing_steps, screen_width,
            steps.units,          across_products.at, nullptr,       rows.row_limit,
            rows.row_step_0_ends, shades.offset,      shades.use};
}

// Any other geometry's tables, made at run time by the same rules.
struct made_tables {
    march_geometry geometry;
    std::vector<double> t;
    std::vector<std::int64_t> units;
    std::vector<int16> across;
    std::vector<uint8> fractions;
    std::vector<std::uint32_t> row_limit;
    std::vector<int16> offset;
    std::vector<offset_use> use;
    march_plan<std::uint32_t> plan;
};

std::unique_ptr<made_tables> make_tables(const march_geometry &geometry, int threads) {
    using row_offset = std::uint32_t;
    constexpr int block = block_steps<row_offset>;
    auto made = std::make_unique<made_tables>();
    made_tables &m = *made;
    m.geometry = geometry;
    const int steps = drawing_steps_of(geometry);
    assert(geometry.columns % interleaved == 0 && steps <= geometry.rows);
    m.t.resize(steps + 1);
    m.units.resize(steps + 1);
    make_steps(geometry, steps + 1, m.t.data(), m.units.data());
    m.across.resize(std::size_t(geometry.columns) * blocks_of(steps, block) * block);
    m.fractions.resize(m.across.size());
    m.row_limit.resize(std::size_t(steps) * map_heights);
    // A few million exact products at a large size, on every core: the columns, then the steps.
    constexpr int part_columns = 64;
    run_parts(blocks_of(geometry.columns, part_columns), threads, [&](int part) {
        const int first = part * part_columns;
        make_across(geometry, m.units.data(), steps, block, first,
                    std::min(part_columns, geometry.columns - first), m.across.data(),
                    m.fractions.data());
    });
    // A picture of a row or so may have no step at all that draws: it is sky.
    std::vector<int> row_step_0_ends(std::max(1, blocks_of(steps, block)), steps);
    run_parts(blocks_of(steps, block), threads, [&](int part) {
        const int first = part * block;
        row_step_0_ends[part] = make_rows(geometry, m.units.data(), steps, first,
                                          std::min(block, steps - first), m.row_limit.data());
    });
    m.offset.resize(std::size_t(shading_modes) * steps);
    m.use.resize(std::size_t(shading_modes) * blocks_of(steps, block));
    make_shading(m.t.data(), steps, block, m.offset.data(), m.use.data());
    m.plan = {geometry.columns,
              geometry.rows,
              steps,
              geometry.row_bytes,
              m.units.data(),
              m.across.data(),
              m.fractions.data(),
              m.row_limit.data(),
              *std::min_element(row_step_0_ends.begin(), row_step_0_ends.end()),
              m.offset.data(),
              m.use.data()};
    return made;
}

// Where the eye stands across the map: its cell x, -x clamped to beyond the products' range (the
// bound below which a sum is negative), and between two frames of the hd view `parts` of
// fraction_parts further right (0 on a frame).
struct eye_across {
    int16 x, bound, parts;
};

// The map cells column j samples at a block's steps: z_k * 256 + x, with x = (eye x + floor or ceil
// of across * t_k) & 255, the sum being negative exactly when floor(...) < bound.
void column_cells_scalar(const int16 *across, const uint8 *, const uint16 *z_rows,
                         const eye_across &eye, int count, uint16 *cells) {
    for (int k = 0; k < count; ++k) {
        const int16 whole = static_cast<int16>(across[k] >> 1);
        const int up = (across[k] & 1) & (whole < eye.bound);
        cells[k] = static_cast<uint16>(z_rows[k] + ((eye.x + whole + up) & 255));
    }
}

void column_cells_vector(const int16 *across, const uint8 *, const uint16 *z_rows,
                         const eye_across &eye, int count, uint16 *cells) {
    for (int k = 0; k < count; k += lanes) {
        int16x8 split;
        uint16x8 z;
        std::memcpy(&split, across + k, sizeof split);
        std::memcpy(&z, z_rows + k, sizeof z);
        const int16x8 whole = split >> 1;
        const int16x8 up = (split & 1) & (whole < eye.bound);
        // Only the low 8 bits of the sum count, so it may wrap (unsigned, where that is
        // defined).
        const uint16x8 x = ((uint16x8)(whole + up) + static_cast<uint16>(eye.x)) & 255;
        const uint16x8 cell = z + x;
        std::memcpy(cells + k, &cell, sizeof cell);
    }
}

// The same with the eye `parts` further across, from each product's fraction: the product's
// fraction and the eye's make a whole cell when their parts reach fraction_parts, and leave none
// when they make exactly that.
void column_cells_between(const int16 *across, const uint8 *fractions, const uint16 *z_rows,
                          const eye_across &eye, int count, uint16 *cells) {
    for (int k = 0; k < count; k += lanes) {
        int16x8 split;
        uint8x8 fine;
        uint16x8 z;
        std::memcpy(&split, across + k, sizeof split);
        std::memcpy(&fine, fractions + k, sizeof fine);
        std::memcpy(&z, z_rows + k, sizeof z);
        const int16x8 fraction = __builtin_convertvector(fine, int16x8);
        const int16x8 parts = (fraction >> 1) + eye.parts;              // below 2 * fraction_parts
        const int16x8 whole = (split >> 1) - (parts >= fraction_parts); // true is -1
        const int16x8 rest = ((parts != fraction_parts) | fraction) & 1;
        const int16x8 up = rest & (whole < eye.bound);
        const uint16x8 x = ((uint16x8)(whole + up) + static_cast<uint16>(eye.x)) & 255;
        const uint16x8 cell = z + x;
        std::memcpy(cells + k, &cell, sizeof cell);
    }
}

using column_cells_fn = void (*)(const int16 *, const uint8 *, const uint16 *, const eye_across &,
                                 int, uint16 *);

// The products' floors stay within this in every geometry (an across coordinate is below 2^13).
constexpr int product_bound = 16384;

// One sample of one column, `at` being the picture offset of the row it is on: writes that row's
// pixel for this cell (its colour plus the step's shading offset, cut at 0; shading_offset says
// why that is shade's pixel), and moves up a row on a hit. Row step 0's offset is below the
// picture; its pixel goes to row step 1's place (`bottom_row`) instead. `use` says what the offset
// may be, so that a sum that cannot be negative is not cut, and an offset that is 0 not added.
template <bool row_step_0, offset_use use, typename row_offset>
inline std::size_t sample(std::size_t at, uint8 height, uint8 colour, const row_offset *row_limit,
                          int shading, std::size_t row_bytes, std::size_t bottom_row, uint8 *out) {
    out[row_step_0 ? std::min(at, bottom_row) : at] =
        static_cast<uint8>(use == add_and_cut  ? std::max(0, colour + shading)
                           : use == add_offset ? colour + shading
                                               : colour);
    return at > row_limit[height] ? at - row_bytes : at;
}

// The most columns a march takes: the widest hd view's.
constexpr int most_columns = hd_max_width + hd_pitch_unit;
// The most steps: at most one a row, and a block to spare.
constexpr int most_steps = hd_max_height + block_steps<std::uint32_t>;

// Each step's map row, z_k * 256, for the eye's z, or `ahead` (0 <= ahead < 1) of a row further
// along between two frames of the hd view, the sum truncated as the FPU truncates it: for every
// column alike, in whole blocks.
template <typename row_offset>
void make_z_rows(const march_plan<row_offset> &plan, int16 z, double ahead, uint16 *z_rows) {
    constexpr int block = block_steps<row_offset>;
    constexpr double unit = 1.0 / double(std::int64_t{1} << unit_bits);
    for (int k = 0; k < plan.steps; ++k) {
        const split_product p = split(eye_distance, 1, plan.units[k]);
        int row = coordinate(z, p);
        if (ahead != 0) {
            // 277 t_k in units below 2^62: its fraction exactly, plus `ahead`, in [0, 2).
            const std::int64_t product = eye_distance * plan.units[k];
            const double rest =
                double(product & ((std::int64_t{1} << unit_bits) - 1)) * unit + ahead;
            const int below = z + p.whole, down = below + static_cast<int>(std::floor(rest));
            row = down >= 0 ? down : below + static_cast<int>(std::ceil(rest));
        }
        z_rows[k] = static_cast<uint16>((row & 255) * 256);
    }
    std::fill(z_rows + plan.steps, z_rows + blocks_of(plan.steps, block) * block, 0);
}

// Marches columns first ... end - 1 (multiples of 8) of the picture at `picture`. Pixels go
// straight into the picture after its columns are cleared, one per sample: a sample that does not
// hit writes the pixel of the row it is still on, which a later hit of that row overwrites, or the
// sky pass at the end clears. Row step 0 (just below the picture) lands on row step 1's pixel,
// which is always written after it. Every pixel of the finished picture is what put_pixel would
// have left; the picture is the only thing the rest of the demo sees.
template <column_cells_fn column_cells, typename row_offset>
void march_columns(const march_plan<row_offset> &plan, const uint16 *z_rows, int mode, int16 x,
                   int parts, int first, int end, uint8 *picture) {
    constexpr int block = block_steps<row_offset>;
    const uint8 *heights = demo_resources.height_map;
    const uint8 *colours = demo_resources.colour_map;
    const eye_across eye = {x, static_cast<int16>(std::clamp(-x, -product_bound, product_bound)),
                            static_cast<int16>(parts)};
    // The plan's fields as locals: the pixel stores could alias the plan and force its reloads.
    const int columns = plan.columns, steps = plan.steps, blocks = blocks_of(steps, block);
    const int16 *const across = plan.across;
    const uint8 *const fractions = plan.fractions;
    const row_offset *const row_limit = plan.row_limit;
    const std::size_t row_bytes = plan.row_bytes;
    const std::size_t below_picture = plan.rows * row_bytes;
    const std::size_t bottom_row = below_picture - row_bytes;

    if (first == 0 && end == plan.columns && row_bytes == std::size_t(plan.columns))
        std::memset(picture, 0, below_picture);
    else
        for (int y = 0; y < plan.rows; ++y)
            std::memset(picture + y * row_bytes + first, 0, end - first);
    std::size_t row_at[most_columns];
    std::fill(row_at + first, row_at + end, below_picture);
    uint16 cells[interleaved][block];
    for (int b = 0; b < blocks; ++b) {
        const int k0 = b * block;
        const int block_end = std::min(block, steps - k0);
        // Row step 0 may still be marching in the first steps, and its pixels go elsewhere.
        const int first_steps = std::clamp(plan.row_step_0_ends + 1 - k0, 0, block_end);
        const int16 *offsets = plan.offset + mode * steps + k0;
        const offset_use block_use = plan.use[mode * blocks + b];
        for (int j0 = first; j0 < end; j0 += interleaved) {
            for (int i = 0; i < interleaved; ++i) {
                const std::size_t at = (std::size_t(b) * columns + j0 + i) * block;
                column_cells(across + at, fractions ? fractions + at : nullptr, z_rows + k0, eye,
                             block, cells[i]);
            }
            // Locals, not the array: the pixel stores could alias it and force it to memory.
            std::size_t at0 = row_at[j0], at1 = row_at[j0 + 1], at2 = row_at[j0 + 2],
                        at3 = row_at[j0 + 3], at4 = row_at[j0 + 4], at5 = row_at[j0 + 5],
                        at6 = row_at[j0 + 6], at7 = row_at[j0 + 7];
            uint8 *out = picture + j0;
            const auto march = [&](auto row_step_0, auto use, int from, int to) {
                constexpr bool low = decltype(row_step_0)::value;
                constexpr offset_use how = decltype(use)::value;
                for (int k = from; k < to; ++k) {
                    const row_offset *limit = row_limit + std::size_t(k0 + k) * map_heights;
                    const int shading = offsets[k];
                    const auto step = [&](std::size_t at, int i) {
                        return sample<low, how>(at, heights[cells[i][k]], colours[cells[i][k]],
                                                limit, shading, row_bytes, bottom_row, out + i);
                    };
                    at0 = step(at0, 0);
                    at1 = step(at1, 1);
                    at2 = step(at2, 2);
                    at3 = step(at3, 3);
                    at4 = step(at4, 4);
                    at5 = step(at5, 5);
                    at6 = step(at6, 6);
                    at7 = step(at7, 7);
                }
            };
            const auto march_using = [&](auto row_step_0, int from, int to) {
                switch (block_use) {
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
            march_using(std::false_type(), first_steps, block_end);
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
    for (int j = first; j < end; ++j)
        picture[std::min(row_at[j], bottom_row) + j] = 0;
}

// Runs march(first, end) over parts of columns 0 ... columns - 1 of the picture at `picture`, whose
// rows lie whole cache lines apart, on up to `threads` threads: up to `parts_a_thread` parts a
// thread, or one part where one thread runs them all. The parts end where the picture's lines do,
// the line nearest an even split, so that no two threads write one line, and hold whole groups of
// 8 columns.
constexpr int line_bytes = 64;

template <typename column_march>
void march_in_parts(const uint8 *picture, int columns, int parts_a_thread, int threads,
                    const column_march &march) {
    threads = threads_available(threads);
    int parts = threads == 1 ? 1 : parts_a_thread * threads;
    const int skew = static_cast<int>(-reinterpret_cast<std::uintptr_t>(picture) % line_bytes) &
                     ~(interleaved - 1);
    const int first_line = skew > 0 ? skew : line_bytes; // the first line to begin past column 0
    const int lines = 1 + (first_line < columns ? 1 + (columns - 1 - first_line) / line_bytes : 0);
    parts = std::clamp(parts, 1, lines);
    const auto edge = [&](int part) {
        const int past = part * columns / parts - skew + line_bytes / 2;
        const int line = past >= 0 ? past / line_bytes : -((line_bytes - 1 - past) / line_bytes);
        return part == 0       ? 0
               : part == parts ? columns
                               : std::clamp(skew + line * line_bytes, 0, columns);
    };
    run_parts(parts, threads, [&](int part) {
        if (const int first = edge(part), end = edge(part + 1); first < end)
            march(first, end);
    });
}

template <column_cells_fn column_cells>
void render_original(int threads, int16 shading_mode, int16 flight_clock, int16 camera_x) {
    const march_plan<uint16> plan = original_plan();
    uint16 z_rows[drawing_steps];
    make_z_rows(plan, eye_z(flight_clock), 0.0, z_rows);
    const int mode = shading_index(shading_mode);
    const int16 x = eye_x(camera_x);
    // Two parts a thread, as far as the frame's lines go: threads take parts as they finish, so a
    // core running slower than the others (a busy machine's) takes fewer.
    uint8 *frame = demo_resources.frame_buffer;
    march_in_parts(frame, screen_width, 2, threads, [&](int first, int end) {
        march_columns<column_cells>(plan, z_rows, mode, x, 0, first, end, frame);
    });
}

// The tables of the last few geometries asked for, the latest first: a picture of each size a run
// shows, and a window's new size, without building again the one it had.
constexpr std::size_t kept_tables = 4;
std::vector<std::unique_ptr<made_tables>> made;

const march_plan<std::uint32_t> &plan_for(const march_geometry &geometry, int threads) {
    auto found = std::find_if(made.begin(), made.end(),
                              [&](const auto &tables) { return tables->geometry == geometry; });
    if (found == made.end()) {
        if (made.size() == kept_tables)
            made.pop_back();
        made.insert(made.begin(), make_tables(geometry, threads));
    } else {
        std::rotate(made.begin(), found, found + 1);
    }
    return made.front()->plan;
}

} // namespace

double step_parameter(int k) {
    return steps.t[k];
}

int16 ray_coordinate(int e, int a, int k) {
    return wrap16(coordinate(e, split(a, 1, steps.units[k])));
}

int16 shading_offset(int16 mode, int k) {
    return shading().offset[shading_index(mode) * drawing_steps + k];
}

void render_terrain_scalar(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render_original<column_cells_scalar>(1, shading_mode, flight_clock, camera_x);
}

void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    render_original<column_cells_vector>(1, shading_mode, flight_clock, camera_x);
}

void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x, int threads) {
    render_original<column_cells_vector>(threads, shading_mode, flight_clock, camera_x);
}

void render_terrain_march(const march_geometry &geometry, std::uint8_t *picture, int threads,
                          int16 shading_mode, int16 flight_clock, int16 camera_x, double ahead,
                          double across) {
    const march_plan<std::uint32_t> &plan = plan_for(geometry, threads);
    const int mode = shading_index(shading_mode);
    const int16 x = eye_x(camera_x);
    const int parts =
        std::clamp(static_cast<int>(std::floor(across * fraction_parts)), 0, fraction_parts - 1);
    uint16 z_rows[most_steps];
    make_z_rows(plan, eye_z(flight_clock), ahead, z_rows);
    // About two parts a thread, so that one slowed down holds the others up less.
    march_in_parts(picture, plan.columns, 2, threads, [&](int first, int end) {
        if (parts == 0)
            march_columns<column_cells_vector>(plan, z_rows, mode, x, 0, first, end, picture);
        else
            march_columns<column_cells_between>(plan, z_rows, mode, x, parts, first, end, picture);
    });
}

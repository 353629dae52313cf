// Inside the landscape renderer: the fixed step sequence of the march and the exact integer rules
// derived from it, shared by the renderer and the tests that prove the rules; and the march at any
// geometry, of which the original's is one.
#pragma once

#include "march.h"
#include "numeric.h"

#include <cstddef>
#include <cstdint>

// Every march starts at t = 1.0 and only ever adds 0.005, so every column walks the same sequence
// t_0 = 1.0, t_1 = 1.005, ... in lockstep. Samples 0 ... 199 can draw (their t after the step is
// below the far limit); a sample at step 200 or later always leaves its pixel sky.
constexpr int drawing_steps = column_samples - 1;

// t_k for k = 0 ... 200.
double step_parameter(int k);

// trunc(e + a * t_k) with the low 16 bits kept, as the FPU computes it in extended precision, for
// a 16-bit integer e, k < 200 and the multipliers a of the sample point (j - 160, r - 175, 277):
// a * t_k is exact in 64 bits, and the sum with e never rounds across a whole number (the tests
// enumerate every product that arises).
int16 ray_coordinate(int e, int a, int k);

// The pixel of colour-map byte c at a hit of step k in a shading mode: max(0, c + offset) with its
// low 8 bits kept, where offset = shading_offset(mode, k) does not depend on c.
int16 shading_offset(int16 mode, int k);

// The two builds of the renderer: the map cells of each column computed one step at a time, or
// eight steps at once in vector lanes (GCC and Clang vector extensions, which every build's
// compiler has). Both give the frame of render_terrain, which uses the vector build.
void render_terrain_scalar(int16 shading_mode, int16 flight_clock, int16 camera_x);
void render_terrain_vector(int16 shading_mode, int16 flight_clock, int16 camera_x);

// Where the march's rays point, in the original's units, for a picture of `columns` x `rows`
// pixels (`columns` a multiple of 8) lying `row_bytes` apart in memory. Column i's rays run
// (i * column_unit - column_origin) / denominator original columns right of straight ahead; row
// step n's (0: the row just below the picture, `rows`: its top row) rise n * row_unit /
// denominator - 175 original rows from the eye's level. The step is 0.005 * row_unit /
// denominator, t + step rounded once to a double (the FPU's stored sum wherever the extended sum
// is exact, as it is for 0.005), and at most one step a row reaches the far limit.
struct march_geometry {
    int columns, rows;
    std::size_t row_bytes;
    std::int64_t column_unit, column_origin, row_unit, denominator;

    bool operator==(const march_geometry &other) const {
        return columns == other.columns && rows == other.rows && row_bytes == other.row_bytes &&
               column_unit == other.column_unit && column_origin == other.column_origin &&
               row_unit == other.row_unit && denominator == other.denominator;
    }
};

// The original's: one column and one row a pixel, 320 x 200 in its frame.
constexpr march_geometry original_geometry = {
    screen_width, screen_height, screen_width, 1, centre_column, 1, 1};

// The march at `geometry` into the picture at `picture` (its top row): every pixel of its columns
// terrain or colour 0, on up to `threads` threads, columns split between them. The original's
// geometry gives render_terrain's frame byte for byte. The tables of the last few geometries asked
// for are kept; another's are made first, which takes a moment. For the hd view's moments between
// frames, `ahead` (0 <= ahead < 1) puts the eye that fraction of a map row further along and
// `across` (0 <= across < 1) that fraction of a cell further right, in 128ths, down.
void render_terrain_march(const march_geometry &geometry, std::uint8_t *picture, int threads,
                          int16 shading_mode, int16 flight_clock, int16 camera_x,
                          double ahead = 0.0, double across = 0.0);

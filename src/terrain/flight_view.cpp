// The flight in the hd view: the original's projection at the view's size, columns and rows
// fractions of the original's, the step scaled to the view's rows.
#include "terrain.h"

#include "render_terrain.h"

void render_terrain_view(const hd_view &view, std::uint8_t *pixels, int threads, int16 shading_mode,
                         int16 flight_clock, int16 camera_x, double ahead, double across) {
    // Column i looks (i - width / 2) * 240 / rows original columns across, and row step n rises
    // n * 200 / rows original rows: the 4:3 picture spans the rows, a column as wide as a row is
    // tall.
    const march_geometry geometry = {view.pitch,
                                     view.rows,
                                     std::size_t(view.pitch),
                                     reference_height,
                                     std::int64_t{view.width} * reference_height / 2,
                                     screen_height,
                                     view.rows};
    render_terrain_march(geometry, pixels + std::size_t(view.top) * view.pitch, threads,
                         shading_mode, flight_clock, camera_x, ahead, across);
}

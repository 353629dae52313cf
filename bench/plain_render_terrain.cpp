// vuelo-plain: the demo with the plain landscape renderer in place of the fast one, to time whole
// runs of both side by side.
#include "reference/plain_terrain.h"
#include "terrain/terrain.h"

#include <cstdio>
#include <cstdlib>

// On one thread: the plain march is the baseline a core of the fast one is held against.
void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x, int) {
    plain_render_terrain(shading_mode, flight_clock, camera_x);
}

// The plain march is the original's alone; the hd view is drawn by the fast renderer only.
void render_terrain_view(const hd_view &, std::uint8_t *, int, int16, int16, int16, double,
                         double) {
    std::fputs(
        "vuelo-plain: the plain renderer draws the exact view only; use vuelo for --view hd\n",
        stderr);
    std::exit(2);
}

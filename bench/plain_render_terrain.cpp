// vuelo-plain: the demo with the plain landscape renderer in place of the fast one, to time whole
// runs of both side by side.
#include "reference/plain_terrain.h"
#include "terrain/terrain.h"

void render_terrain(int16 shading_mode, int16 flight_clock, int16 camera_x) {
    plain_render_terrain(shading_mode, flight_clock, camera_x);
}

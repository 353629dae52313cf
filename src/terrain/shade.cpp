// The demo's shading rule: how a shading mode turns the colour-map byte of a hit into its pixel.
// The landscape renderer only tabulates it per step (shading_offset).
#include "terrain.h"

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

// The title's line of a pixel's record, for each drawing that writes pixels and for none: the
// values it names come from the right fields, t rounds to three decimals, and only a pixel
// somebody wrote says which frame did.
#include "study/inspect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

pixel_source terrain(double t) {
    pixel_source s;
    s.by = pixel_writer::terrain;
    s.frame = 200;
    s.t = t;
    s.row_step = 50;
    s.step = 51;
    s.ray_height = 18;
    s.height = 63;
    s.colour = 7;
    s.mode = 2;
    s.cell[0] = 12;
    s.cell[1] = 34;
    return s;
}

pixel_source sky() {
    pixel_source s;
    s.by = pixel_writer::sky;
    s.frame = 201;
    s.row_step = 195;
    return s;
}

pixel_source cube() {
    pixel_source s;
    s.by = pixel_writer::cube;
    s.frame = 10;
    s.line[0] = -4;
    s.line[1] = 27;
    s.line[2] = 261;
    s.line[3] = 40;
    return s;
}

pixel_source wave() {
    pixel_source s;
    s.by = pixel_writer::wave;
    s.frame = 650;
    s.picture[0] = 1;
    s.picture[1] = 5;
    s.shift = -3;
    return s;
}

TEST(inspect_summary, names_what_each_drawing_computed) {
    const struct {
        int x, y;
        pixel_source source;
        const char *expected;
    } cases[] = {
        {160, 150, terrain(1.255),
         "160,150: terrain, t 1.255, height 63 / ray 18, mode 2, drawn in 200"},
        {160, 150, terrain(1.0),
         "160,150: terrain, t 1.000, height 63 / ray 18, mode 2, drawn in 200"},
        {0, 199, terrain(1.99951),
         "0,199: terrain, t 2.000, height 63 / ray 18, mode 2, drawn in 200"},
        {10, 5, sky(), "10,5: sky, row step 195, drawn in 201"},
        {261, 27, cube(), "261,27: cube, line [-4,27,261,40], drawn in 10"},
        {56, 30, wave(), "56,30: wave, picture [1,5], shift -3, drawn in 650"},
        {0, 0, pixel_source{}, "0,0: none"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(inspect_summary(c.x, c.y, c.source), c.expected);
}

} // namespace

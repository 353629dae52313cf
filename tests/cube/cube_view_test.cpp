// The cube in the hd view: its vertices projected as the frame's are, at the view's scale and at
// the same place of the 4:3 picture, each edge as thick as one original pixel there.
#include "cube/cube.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct box {
    int left, top, right, bottom; // pixels, the last ones included
};

// The cube seen end on: its back and front faces fall on one square, corners (260, 30) and
// (300, 70) of the original screen.
void set_square() {
    for (int v = 0; v < 8; ++v) {
        cube_vertices[v][0] = v & 1 ? 40 : -40;
        cube_vertices[v][1] = v & 2 ? 40 : -40;
        cube_vertices[v][2] = v & 4 ? 40 : -40;
    }
}

// The pixels colour 255 are exactly those of the boxes, and nothing else was written.
testing::AssertionResult drawn_exactly(const hd_view &view, const std::vector<uint8> &pixels,
                                       const std::vector<box> &boxes) {
    for (int y = 0; y < view.height; ++y)
        for (int x = 0; x < view.pitch; ++x) {
            bool inside = false;
            for (const box &b : boxes)
                inside |= x >= b.left && x <= b.right && y >= b.top && y <= b.bottom;
            if (pixels[y * view.pitch + x] != (inside ? 255 : 0))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << ")";
        }
    return testing::AssertionSuccess();
}

TEST(cube_view, is_the_frames_square_at_the_views_scale_one_original_pixel_thick) {
    set_square();
    // At 1920 x 1080 an original column is 4.5 pixels and a row 5.4, x = 960 + (x0 - 160) * 4.5
    // and y = 5.4 y0: the square runs from (1410, 162) to (1590, 378), and the pen covers the
    // pixels whose centres lie within 4.5 x 5.4 of its path. At 2560 x 1080, 320 columns right.
    for (const int shift : {0, 320}) {
        const hd_view view = hd_view_of(1920 + 2 * shift, 1080);
        std::vector<uint8> pixels(std::size_t(view.pitch) * view.height, 0);
        draw_cube_view(view, pixels.data());
        const int l = 1410 + shift, r = 1590 + shift;
        EXPECT_TRUE(drawn_exactly(view, pixels,
                                  {{l, 162, r + 3, 166},
                                   {l, 378, r + 3, 382},
                                   {l, 162, l + 3, 382},
                                   {r, 162, r + 3, 382}}))
            << view.width << "x" << view.height;
    }
}

TEST(cube_view, keeps_to_the_picture_between_bars) {
    set_square();
    // 1080 x 1440: the picture is 810 rows from row 315, an original column 3.375 pixels and a
    // row 4.05: the square from (540 + 100 * 3.375, 315 + 30 * 4.05) = (877.5, 436.5) to
    // (1012.5, 598.5).
    const hd_view view = hd_view_of(1080, 1440);
    std::vector<uint8> pixels(std::size_t(view.pitch) * view.height, 0);
    draw_cube_view(view, pixels.data());
    EXPECT_TRUE(drawn_exactly(view, pixels,
                              {{877, 436, 1015, 440},
                               {877, 598, 1015, 602},
                               {877, 436, 880, 602},
                               {1012, 436, 1015, 602}}));
}

} // namespace

/*
 * Paints the wave scene into a buffer of palette indices and builds the palette they point into.
 * make_palette and the drawing functions share the run constants below, so the two must change
 * together. Drawing goes through canvas, and later steps cover earlier ones: sky and sun, the
 * skyline over the sun's foot, the grid below the horizon, the title, and last the border, which
 * overwrites whatever reached the edge.
 */
#include "picture.h"

#include "text/bitmap_font.h"

#include <string>

namespace {

// Palette runs.
constexpr int sky_first = 1, sky_count = 64;
// The runs adjoin: 1 + 64 = 65, 65 + 32 = 97, and so on to 177, so a longer run pushes every later
// number up.
constexpr int sun_first = 65, sun_count = 32;
constexpr int floor_first = 97, floor_count = 16;
constexpr int grid_first = 113, grid_count = 32;
constexpr int chrome_first = 145, chrome_count = 32;
constexpr int title_shadow = 177, title_outline = 178, subtitle = 179, skyline = 180, frame = 181,
              frame_line = 182;
constexpr int white = 255;

constexpr int horizon = 96;

constexpr std::array<ramp_stop, 4> sky_ramp = {
    {{0.0, {14, 6, 44}}, {0.4, {70, 18, 104}}, {0.75, {196, 48, 120}}, {1.0, {255, 150, 70}}}};
constexpr std::array<ramp_stop, 2> sun_ramp = {{{0.0, {255, 244, 110}}, {1.0, {255, 70, 150}}}};
constexpr std::array<ramp_stop, 2> floor_ramp = {{{0.0, {34, 4, 58}}, {1.0, {10, 0, 26}}}};
constexpr std::array<ramp_stop, 3> grid_ramp = {
    {{0.0, {120, 40, 170}}, {0.5, {40, 200, 255}}, {1.0, {200, 255, 255}}}};
// The stops at 0.46 and 0.5 lie so close that light blue drops to near black in about two entries,
// which gives the letters a hard line across the middle.
constexpr std::array<ramp_stop, 5> chrome_ramp = {{{0.0, {255, 255, 255}},
                                                   {0.46, {96, 176, 255}},
                                                   {0.5, {18, 16, 70}},
                                                   {0.56, {150, 60, 30}},
                                                   {1.0, {255, 232, 130}}}};

palette_file make_palette() {
    // Entries 0 and 183 to 254 are not set below and stay black.
    palette_file p{};
    auto run = [&p](int first, int count, auto &stops) {
        // Dividing by count - 1 puts the last entry exactly on the final stop, so a run needs at
        // least two entries.
        for (int k = 0; k < count; ++k)
            set_entry(p, first + k, ramp(stops, k / double(count - 1)));
    };
    run(sky_first, sky_count, sky_ramp);
    run(sun_first, sun_count, sun_ramp);
    run(floor_first, floor_count, floor_ramp);
    run(grid_first, grid_count, grid_ramp);
    run(chrome_first, chrome_count, chrome_ramp);
    set_entry(p, title_shadow, {20, 0, 34});
    set_entry(p, title_outline, {40, 10, 80});
    set_entry(p, subtitle, {255, 220, 250});
    set_entry(p, skyline, {24, 2, 44});
    set_entry(p, frame, {30, 4, 54});
    set_entry(p, frame_line, {60, 230, 255});
    set_entry(p, white, {255, 255, 255});
    return p;
}

// Spreads at = 0 ... span over a run, rounding down and reaching both ends: sky row 48 of span 95
// gives 1 + 48 * 63 / 95 = 32. span must not be 0.
int lerp_index(int first, int count, int at, int span) {
    return first + at * (count - 1) / span;
}

struct canvas {
    std::vector<std::uint8_t> &pixels;
    // Points off the picture are dropped, which draw_grid relies on for the lines that run out
    // past the sides.
    void put(int x, int y, int index) {
        if (x >= 0 && x < picture_width && y >= 0 && y < picture_height)
            pixels[y * picture_width + x] = static_cast<std::uint8_t>(index);
    }
};

void draw_sky_and_sun(canvas &c) {
    constexpr int cx = 100, radius = 38;
    for (int y = 0; y < horizon; ++y)
        for (int x = 0; x < picture_width; ++x) {
            c.put(x, y, lerp_index(sky_first, sky_count, y, horizon - 1));
            // dy counts rows up from the horizon. The slits fall on dy 1, 2, 8, 9, 16 and 24,
            // where the sky just written shows through.
            const int dx = x - cx, dy = horizon - y;
            // Slits widen toward the horizon, the classic cut-away sun.
            const bool slit = dy < 30 && dy % 8 < (32 - dy) / 8;
            if (dx * dx + dy * dy <= radius * radius && !slit)
                c.put(x, y, lerp_index(sun_first, sun_count, y - (horizon - radius), radius));
        }
}

// Jagged mountains along the horizon, tallest at the sides so the sun stays clear.
void draw_skyline(canvas &c) {
    struct peak {
        int x, height;
    };
    constexpr peak peaks[] = {{12, 24}, {38, 14},  {58, 20},  {80, 7},
                              {124, 9}, {146, 22}, {168, 12}, {190, 26}};
    for (int x = 0; x < picture_width; ++x) {
        int top = 0;
        for (const peak &p : peaks) {
            const int distance = x > p.x ? x - p.x : p.x - x;
            // The sides fall three rows in four columns: the peak 24 high at x = 12 gives 24 - 15
            // = 9 at x = 32. Far from a peak h is negative, and top, starting at 0, ignores it.
            const int h = p.height - distance * 3 / 4;
            top = h > top ? h : top;
        }
        for (int y = horizon - top; y < horizon; ++y)
            c.put(x, y, skyline);
    }
}

void draw_grid(canvas &c) {
    constexpr int depth = picture_height - horizon;
    for (int y = horizon; y < picture_height; ++y) {
        const int d = y - horizon;
        for (int x = 0; x < picture_width; ++x)
            c.put(x, y, lerp_index(floor_first, floor_count, d, depth - 1));
        // Squaring k spreads the cross lines with nearness: at depth 54 they start at d = 0, 3, 7,
        // 13, 21, 30 and 41.
        const int line = lerp_index(grid_first, grid_count, d, depth - 1);
        // Lines across, closer together toward the horizon.
        for (int k = 0; k <= 8; ++k)
            if (d == depth * k * k / 64 || (k > 5 && d == depth * k * k / 64 + 1))
                for (int x = 0; x < picture_width; ++x)
                    c.put(x, y, line);
        // Lines into the distance, converging on the middle of the horizon.
        for (int k = -9; k <= 9; ++k) {
            const int x = 100 + k * 24 * d / depth;
            c.put(x, y, line);
            if (d > depth / 2)
                c.put(x + 1, y, line);
        }
    }
}

void draw_title(canvas &c) {
    const std::string title = "VUELO";
    constexpr int scale = 5, top = 9;
    const int left = (picture_width - text_width(title, scale)) / 2;
    const int height = glyph_height * scale;
    // Shadow first, then nine copies shifted by up to a pixel as the outline, then the chrome
    // letters, which must come last to stay whole.
    draw_text(title, left + 3, top + 3, scale, [&](int x, int y) { c.put(x, y, title_shadow); });
    for (int oy = -1; oy <= 1; ++oy)
        for (int ox = -1; ox <= 1; ++ox)
            draw_text(title, left + ox, top + oy, scale,
                      [&](int x, int y) { c.put(x, y, title_outline); });
    draw_text(title, left, top, scale, [&](int x, int y) {
        c.put(x, y, lerp_index(chrome_first, chrome_count, y - top, height - 1));
    });

    const std::string line = "320X200 IN 256 COLOURS";
    draw_text(line, (picture_width - text_width(line, 1)) / 2, top + height + 5, 1,
              [&](int x, int y) { c.put(x, y, subtitle); });
}

// A dark frame, so that the strips the ripple leaves beside the rows stay quiet, with a bright line
// inside it whose sides swing with the rows.
void draw_border(canvas &c) {
    // The line runs along columns 2 and 197 and rows 2 and 147; within it nothing is written, so
    // the scene stays.
    constexpr int inset = 2, right = picture_width - 1 - inset, bottom = picture_height - 1 - inset;
    for (int y = 0; y < picture_height; ++y)
        for (int x = 0; x < picture_width; ++x) {
            const bool inside = x > inset && x < right && y > inset && y < bottom;
            const bool on_line = (x == inset || x == right || y == inset || y == bottom) &&
                                 x >= inset && x <= right && y >= inset && y <= bottom;
            if (on_line)
                c.put(x, y, frame_line);
            else if (!inside)
                c.put(x, y, frame);
        }
}

} // namespace

picture make_default_picture() {
    picture p{std::vector<std::uint8_t>(picture_width * picture_height), make_palette()};
    canvas c{p.pixels};
    draw_sky_and_sun(c);
    draw_skyline(c);
    draw_grid(c);
    draw_title(c);
    draw_border(c);
    return p;
}

#include "cube.h"

#include "display/display.h"
#include "pc/pc.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

double cube_vertices[8][3];
int16 cube_clock;

namespace {

const double cube_model[8][3] = {
    {-40, -40, -40}, {40, -40, -40}, {-40, 40, -40}, {40, 40, -40},
    {-40, -40, 40},  {40, -40, 40},  {-40, 40, 40},  {40, 40, 40},
};

const int edges[12][2] = {
    {1, 0}, {1, 3}, {3, 2}, {2, 0}, {4, 5}, {5, 7}, {7, 6}, {6, 4}, {2, 6}, {3, 7}, {1, 5}, {4, 0},
};

// Where the run may go back, the vertices after every `spacing`-th frame of the scene are kept (a
// function of the frame's number alone: the cube takes no input), so a frame nobody sees turns
// nothing and the next one seen turns from the nearest kept pose. The spacing doubles whenever
// more would be kept than `kept_most`, so memory stays bounded however long the run.
constexpr std::size_t kept_most = 4096;
std::vector<std::array<double, 24>> kept; // kept[n]: after frame (n + 1) * spacing - 1
std::size_t spacing = 1;
std::size_t frames_turned;  // frames since start_cube
std::size_t frames_applied; // of those, the ones whose turn cube_vertices holds

} // namespace

void start_cube() {
    std::memcpy(cube_vertices, cube_model, sizeof cube_vertices);
    cube_clock = 0;
    frames_turned = 0;
    frames_applied = 0;
}

void cube_angles(int16 clock, double &a, double &b, double &c) {
    a = store(ext(0.0333453) * exact_sin(double(clock / 800)));
    b = store(ext(0.0324454) * exact_cos(double(wrap16(clock / 500 + 1))));
    c = store(ext(0.0265020233) * exact_sin(double(wrap16(clock / 700 + 2))));
}

// Orthographic at half scale, centred on (280, 50); z is ignored.
void project_vertex(const double vertex[3], int16 &x, int16 &y) {
    x = trunc16(ext(vertex[0]) / ext(2.0) + ext(280.0));
    y = trunc16(ext(vertex[1]) / ext(2.0) + ext(50.0));
}

namespace {

// Turns the vertices by the angles of the cube's clock `clock`, from where they were.
void turn_vertices(int16 clock) {
    double a, b, c;
    cube_angles(clock, a, b, c);

    // sin and cos are pure functions, so taking them once a frame gives the very values the
    // original computed afresh for every vertex, at a sixteenth of the cost.
    const double sin_a = exact_sin(a), cos_a = exact_cos(a);
    const double sin_b = exact_sin(b), cos_b = exact_cos(b);
    const double sin_c = exact_sin(c), cos_c = exact_cos(c);
    for (double *p : cube_vertices) {
        const double x1 = store(ext(cos_a) * p[0] - ext(sin_a) * p[1]);
        const double y1 = store(ext(sin_a) * p[0] + ext(cos_a) * p[1]);
        const double z1 = p[2];
        const double x2 = store(ext(cos_b) * x1 + ext(sin_b) * z1);
        const double z2 = store(-ext(x1) * sin_b + ext(cos_b) * z1);
        const double y2 = y1;
        const double y3 = store(ext(cos_c) * y2 - ext(sin_c) * z2);
        const double z3 = store(ext(sin_c) * y2 + ext(cos_c) * z2);
        p[0] = x2;
        p[1] = y3;
        p[2] = z3;
    }
}

// Brings the vertices to where they are after frame `frame` - 1 of the scene, from the nearest
// pose kept before it (or the start) when frames nobody saw were left unturned. Frame n's clock
// is n + 1.
void catch_up(std::size_t frame) {
    if (frames_applied == frame)
        return;
    const std::size_t from = std::min(frame / spacing, kept.size());
    if (from == 0)
        std::memcpy(cube_vertices, cube_model, sizeof cube_vertices);
    else
        std::memcpy(cube_vertices, kept[from - 1].data(), sizeof cube_vertices);
    for (std::size_t n = from * spacing; n < frame; ++n)
        turn_vertices(wrap16(static_cast<long>(n + 1)));
    frames_applied = frame;
}

// Keeps the pose after frame `frame` when it is the next one due, thinning the kept ones to every
// other one when they pass their bound.
void keep_pose(std::size_t frame) {
    if ((frame + 1) % spacing != 0 || (frame + 1) / spacing != kept.size() + 1)
        return;
    kept.emplace_back();
    std::memcpy(kept.back().data(), cube_vertices, sizeof cube_vertices);
    if (kept.size() <= kept_most)
        return;
    for (std::size_t n = 0; 2 * n + 1 < kept.size(); ++n)
        kept[n] = kept[2 * n + 1];
    kept.resize(kept.size() / 2);
    spacing *= 2;
}

} // namespace

// The vertices turn from where they were, so the rotations accumulate (rounding included) and
// the cube keeps one rotation until a quotient of the clock changes.
void draw_cube() {
    cube_clock = wrap16(cube_clock + 1);
    const std::size_t frame = frames_turned++;
    const bool unseen = pc_frame_unseen();
    const bool may_go_back = pc_may_go_back();
    // A frame nobody sees needs no turn of its own when a kept pose lies at or beyond it.
    if (unseen && may_go_back && frame < kept.size() * spacing)
        return;
    catch_up(frame);
    turn_vertices(cube_clock);
    frames_applied = frame + 1;
    if (may_go_back)
        keep_pose(frame);
    // The lines only land in this frame's pixels, which a frame nobody sees does not need: the
    // next frame's landscape overwrites them all.
    if (unseen)
        return;
    int16 screen[8][2];
    for (int v = 0; v < 8; ++v)
        project_vertex(cube_vertices[v], screen[v][0], screen[v][1]);
    const bool traced = pc_pixel_sources() != nullptr;
    for (const auto &edge : edges) {
        pixel_source line;
        line.by = pixel_writer::cube;
        line.frame = pc_frame_drawn();
        const int16 ends[4] = {screen[edge[0]][0], screen[edge[0]][1], screen[edge[1]][0],
                               screen[edge[1]][1]};
        std::memcpy(line.line, ends, sizeof ends);
        draw_line(ends[0], ends[1], ends[2], ends[3], 255, traced ? &line : nullptr);
    }
}

namespace {

// Fills the pixels whose centres lie in the path of a w x h box, at its top left corner, swept from
// (x1, y1) to (x2, y2), all in output pixels: row by row, the stretch of the sweep whose box spans
// the row's centre, and the columns that stretch's boxes cover.
void sweep_box(const hd_view &view, uint8 *pixels, double x1, double y1, double x2, double y2,
               double w, double h, uint8 colour) {
    const double dx = x2 - x1, dy = y2 - y1;
    const int first = std::max(0, static_cast<int>(std::floor(std::min(y1, y2))));
    const int last = std::min(view.height - 1, static_cast<int>(std::ceil(std::max(y1, y2) + h)));
    for (int y = first; y <= last; ++y) {
        const double centre = y + 0.5;
        double from = 0.0, to = 1.0; // of the sweep
        if (dy == 0.0) {
            if (centre < y1 || centre >= y1 + h)
                continue;
        } else {
            const double a = (centre - h - y1) / dy, b = (centre - y1) / dy;
            from = std::max(from, std::min(a, b));
            to = std::min(to, std::max(a, b));
            if (from > to)
                continue;
        }
        const double left = x1 + std::min(from * dx, to * dx);
        const double right = x1 + std::max(from * dx, to * dx) + w;
        const int begin = std::max(0, static_cast<int>(std::ceil(left - 0.5)));
        const int end = std::min(view.width, static_cast<int>(std::ceil(right - 0.5)));
        if (begin < end)
            std::memset(pixels + std::size_t(y) * view.pitch + begin, colour, end - begin);
    }
}

} // namespace

void draw_cube_view(const hd_view &view, uint8 *pixels, const double (&vertices)[8][3]) {
    double screen[8][2];
    for (int v = 0; v < 8; ++v) {
        screen[v][0] = hd_x(view, vertices[v][0] / 2 + 280.0);
        screen[v][1] = hd_y(view, vertices[v][1] / 2 + 50.0);
    }
    const double w = hd_scale(view), h = double(view.rows) / screen_height;
    for (const auto &edge : edges)
        sweep_box(view, pixels, screen[edge[0]][0], screen[edge[0]][1], screen[edge[1]][0],
                  screen[edge[1]][1], w, h, 255);
}

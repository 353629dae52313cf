/*
 * Holds up to two screens, the run's and the window's, and draws each reported frame into both.
 * The last state and its drawing are remembered, so a window screen made between frames can be
 * filled at once.
 */
#include "view/hd_screen.h"

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<hd_screen> screen, shown;
int threads = 1;
// The last frame drawn, for a screen that starts after it.
hd_frame latest;
hd_drawing latest_drawing = nullptr;

std::unique_ptr<hd_screen> made_screen(int width, int height) {
    auto made = std::make_unique<hd_screen>();
    made->view = hd_view_of(width, height);
    // The new elements are zero, so a screen starts as colour 0.
    made->pixels.resize(std::size_t(made->view.pitch) * made->view.height);
    return made;
}

void draw_into(hd_screen &into, const hd_frame &state, hd_drawing draw) {
    into.frame = state;
    into.draw = draw;
    draw(into.view, into.pixels.data(), state);
}

} // namespace

void start_hd_screen(int width, int height, int drawing_threads) {
    screen = made_screen(width, height);
    threads = drawing_threads;
}

void stop_hd_screen() {
    screen.reset();
}

hd_screen *run_hd_screen() {
    return screen.get();
}

int hd_threads() {
    return threads;
}

hd_screen *show_hd_screen(int width, int height, int drawing_threads) {
    threads = drawing_threads;
    const int w = std::clamp(width, 1, hd_max_width);
    // The height is raised until the shape is at most hd_widest times as wide as tall, rounding
    // up: a width of 1601 needs at least 101 rows.
    const int h = std::clamp(std::max(height, (w + hd_widest - 1) / hd_widest), 1, hd_max_height);
    shown = made_screen(w, h);
    if (latest_drawing)
        draw_into(*shown, latest, latest_drawing);
    return shown.get();
}

void hide_hd_screen() {
    shown.reset();
}

hd_screen *shown_hd_screen() {
    return shown.get();
}

bool hd_screens_drawn() {
    return screen || shown;
}

void hd_frame_drawn(const hd_frame &state, hd_drawing draw) {
    latest = state;
    latest_drawing = draw;
    // Either pointer may be null, as the two screens start and stop independently.
    for (hd_screen *into : {screen.get(), shown.get()})
        if (into)
            draw_into(*into, state, draw);
}

void clear_hd_screens() {
    for (hd_screen *into : {screen.get(), shown.get()})
        if (into)
            std::fill(into->pixels.begin(), into->pixels.end(), 0);
}

void hd_scene_ends() {
    // Clearing the drawing is enough: the old state stays in latest but is not used without it.
    latest_drawing = nullptr;
}

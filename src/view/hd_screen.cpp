#include "view/hd_screen.h"

#include <memory>

namespace {

std::unique_ptr<hd_screen> screen;
int threads = 1;

} // namespace

void start_hd_screen(int width, int height, int drawing_threads) {
    screen = std::make_unique<hd_screen>();
    screen->view = hd_view_of(width, height);
    screen->pixels.resize(std::size_t(screen->view.pitch) * screen->view.height);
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

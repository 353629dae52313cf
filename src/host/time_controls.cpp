#include "host/time_controls.h"

#include "command_line/options.h"
#include "mode13h.h"
#include "pc/replay.h"

namespace {

bool paused, fast, asked; // asked: paused, and another frame is on its way
long shown;

void go_to(long frame) {
    if (frame < 1)
        frame = 1;
    if (frame == shown)
        return;
    replay_seek(frame);
    asked = true;
}

} // namespace

void time_controls_start() {
    paused = options().pause_at > 0;
}

void time_controls_frame(long frame) {
    shown = frame;
    asked = false;
}

bool time_controls_key(const SDL_KeyboardEvent &event) {
    const SDL_Keycode key = event.keysym.sym;
    if (key == SDLK_F5) {
        if (!event.repeat)
            paused = !paused;
        return true;
    }
    if (key == SDLK_F8) {
        if (!event.repeat)
            fast = !fast;
        return true;
    }
    if (!paused || asked)
        return paused;
    switch (key) {
    case SDLK_RIGHT:
        go_to(shown + 1);
        break;
    case SDLK_LEFT:
        go_to(shown - 1);
        break;
    case SDLK_PAGEDOWN:
        go_to(shown + refresh_rate);
        break;
    case SDLK_PAGEUP:
        go_to(shown - refresh_rate);
        break;
    case SDLK_HOME:
        go_to(1);
        break;
    default:
        break;
    }
    return true;
}

bool time_controls_paused() {
    return paused;
}

bool time_controls_holding() {
    return paused && !asked;
}

bool time_controls_fast() {
    return fast;
}

std::string time_controls_status() {
    return "frame " + std::to_string(shown) + (paused ? "  |  paused" : "");
}

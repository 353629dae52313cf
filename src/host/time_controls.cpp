/*
 * Keeps the state of pause, pace and stepping, which the hosts read through the functions below.
 * Going to another frame does not change `shown` at once: the request goes to replay_seek and sets
 * `asked`, and time_controls_frame clears it when a frame is shown. Until then further step keys,
 * inspections and redraws start nothing, so they do not pile up. Fast forward and slow motion
 * exclude each other, as choosing one resets the other.
 */
#include "host/time_controls.h"

#include "command_line/options.h"
#include "mode13h.h"
#include "study/inspect.h"
#include "study/replay.h"

namespace {

bool paused, fast, asked; // asked: paused, and another frame is on its way
int slowdown = 1;
long shown;

const struct {
    std::string_view code;
    time_key key;
} time_keys[] = {{"F5", time_key::pause},
                 {"F7", time_key::slow},
                 {"F8", time_key::fast},
                 {"ArrowRight", time_key::forward},
                 {"ArrowLeft", time_key::back},
                 {"PageDown", time_key::second_forward},
                 {"PageUp", time_key::second_back},
                 {"Home", time_key::first}};

} // namespace

time_key time_key_named(std::string_view code) {
    for (const auto &named : time_keys)
        if (named.code == code)
            return named.key;
    return time_key::other;
}

void time_controls_start() {
    paused = options().pause_at > 0;
}

void time_controls_frame(long frame) {
    shown = frame;
    asked = false;
}

bool time_controls_key(time_key key, bool repeat) {
    if (key == time_key::pause) {
        // Held down, the key would otherwise flip the pause at each repeat; the repeats are still
        // taken, so they do not reach the demo.
        if (!repeat)
            paused = !paused;
        return true;
    }
    if (key == time_key::fast) {
        if (!repeat) {
            fast = !fast;
            slowdown = 1;
        }
        return true;
    }
    if (key == time_key::slow) {
        if (!repeat) {
            // From the run's pace or fast forward to 1/2, then 1/4, then back to the run's pace.
            slowdown = slowdown == 4 ? 1 : slowdown * 2;
            fast = false;
        }
        return true;
    }
    // While playing, the key is left to the demo; while paused with a frame still on its way, it
    // is taken but does nothing.
    if (!paused || asked)
        return paused;
    switch (key) {
    case time_key::forward:
        time_controls_seek(shown + 1);
        break;
    case time_key::back:
        time_controls_seek(shown - 1);
        break;
    case time_key::second_forward:
        time_controls_seek(shown + refresh_rate);
        break;
    case time_key::second_back:
        time_controls_seek(shown - refresh_rate);
        break;
    case time_key::first:
        time_controls_seek(1);
        break;
    default:
        break;
    }
    return true;
}

void time_controls_pause(bool on) {
    paused = on;
}

void time_controls_seek(long frame) {
    paused = true;
    // Page Up at frame 30 asks for frame -40, which becomes 1.
    if (frame < 1)
        frame = 1;
    if (frame == shown)
        return;
    replay_seek(frame);
    asked = true;
}

bool time_controls_inspect(int x, int y) {
    if (!paused || asked || shown < 1)
        return false;
    inspect_ask(shown, x, y);
    // Seeking the frame already shown makes the replay draw it anew; the pixel is asked for first,
    // so the request is in place by then.
    replay_seek(shown);
    asked = true;
    return true;
}

void time_controls_redraw() {
    if (!paused || asked || shown < 1)
        return;
    replay_seek(shown);
    asked = true;
}

long time_controls_shown() {
    return shown;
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

int time_controls_slowdown() {
    return slowdown;
}

std::string time_controls_pace() {
    return fast ? "fast forward" : slowdown > 1 ? "slow motion 1/" + std::to_string(slowdown) : "";
}

std::string time_controls_status() {
    const std::string pace = time_controls_pace();
    return "frame " + std::to_string(shown) + (pace.empty() ? "" : ", " + pace) +
           (paused ? ", paused" : "");
}

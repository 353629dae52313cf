#include "study/replay.h"

#include "pc/machine.h"

namespace {

long first_shown = 1; // frames before it are run through unseen
long furthest;        // the last frame reached so far
bool start_again;     // going back: the program starts again once this frame has been shown

} // namespace

void replay_start(long frame) {
    first_shown = frame < 1 ? 1 : frame;
    furthest = 0;
    start_again = false;
}

void replay_seek(long frame) {
    first_shown = frame < 1 ? 1 : frame;
    start_again = first_shown <= machine.frames_presented;
}

bool replay_hidden(long frame) {
    return frame < first_shown;
}

bool replay_first_time(long frame) {
    return frame > furthest;
}

long replay_furthest() {
    return furthest;
}

long replay_target() {
    return first_shown;
}

bool replay_frame_done(long frame) {
    if (frame > furthest)
        furthest = frame;
    const bool going_back = start_again;
    start_again = false;
    return going_back;
}

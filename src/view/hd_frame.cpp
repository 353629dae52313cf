/*
 * Decides whether two frame states may be mixed and mixes them, taking the clock and camera along
 * their wrapped step and the other moving values linearly. The run numbers handed out here keep
 * separate starts of a scene apart.
 */
#include "view/hd_frame.h"

namespace {

long runs = 0;

// The step from a to b of a 16-bit value that wraps, as the value's own arithmetic takes it.
double step16(double a, double b) {
    // The difference is reduced to 16 bits: from 32767 to -32767 it is -65534, which becomes 2.
    return static_cast<std::int16_t>(
        static_cast<std::uint16_t>(static_cast<long>(b) - static_cast<long>(a)));
}

double mix(double a, double b, double f) {
    return a + f * (b - a);
}

} // namespace

bool hd_frames_follow(const hd_frame &a, const hd_frame &b) {
    return a.scene != hd_scene::none && a.scene == b.scene && a.run == b.run &&
           b.frame == a.frame + 1 && a.shading_mode == b.shading_mode;
}

hd_frame hd_frame_between(const hd_frame &a, const hd_frame &b, double f) {
    hd_frame at = a;
    // The sum is not wrapped back, so halfway along that step the clock reads 32768.
    at.flight_clock = a.flight_clock + f * step16(a.flight_clock, b.flight_clock);
    at.camera_x = a.camera_x + f * step16(a.camera_x, b.camera_x);
    for (int v = 0; v < 8; ++v)
        for (int c = 0; c < 3; ++c)
            at.cube[v][c] = mix(a.cube[v][c], b.cube[v][c], f);
    at.wave_phase = mix(a.wave_phase, b.wave_phase, f);
    at.row_phase_step = mix(a.row_phase_step, b.row_phase_step, f);
    return at;
}

long hd_scene_begins() {
    return ++runs;
}

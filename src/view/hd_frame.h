// A demo frame's drawing state: all the hd view's picture of that frame is drawn from, filled by
// the scene that drew the frame, and the drawing that scene gives it. The state of a moment between
// two frames mixes theirs, so pictures can be drawn at any rate while the demo runs at its own.
#pragma once

#include "view/hd_view.h"

#include <cstdint>

enum class hd_scene : std::uint8_t { none, flight, wave };

struct hd_frame {
    hd_scene scene = hd_scene::none;
    long run = 0;   // which start of a scene drew it: a new one for each, going back included
    long frame = 0; // the demo frame's number
    std::int16_t shading_mode = 0;
    // Whole numbers on a demo frame, the 16-bit values of the flight; fractions between frames.
    double flight_clock = 0, camera_x = 0;
    double cube[8][3] = {};
    double wave_phase = 0, row_phase_step = 0;
};

// Draws a frame's state into an hd picture (view.height rows of view.pitch bytes), over what the
// picture holds: the scene's own drawing, which reads the state and nothing of the demo's.
using hd_drawing = void (*)(const hd_view &view, std::uint8_t *pixels, const hd_frame &state);

// Whether `b` is the frame right after `a` in one start of one scene and in one shading mode (a
// mode key reloads the colours the drawing reads), so moments between them may mix the two.
bool hd_frames_follow(const hd_frame &a, const hd_frame &b);

// The state a fraction `f` (0 <= f < 1) of the way from frame `a` to the next, `b`: each value
// moved by f of its step, the 16-bit ones by their step as it wraps (the flight clock passes
// 32767 to -32768 as a step of 2); on f = 0, a's state exactly.
hd_frame hd_frame_between(const hd_frame &a, const hd_frame &b, double f);

// The scene start each frame's `run` names: a new one every time a scene begins.
long hd_scene_begins();

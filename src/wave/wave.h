// The second scene: the picture drawn row by row, each row shifted by a sine of its phase.
#pragma once

#include "data_files.h"
#include "numeric.h"
#include "view/hd_frame.h"
#include "view/hd_view.h"

#include <cstdint>

// The scene's motion, in degrees: the phase of the top row, its change per frame, the change of
// that per frame, and the phase step from one row to the next.
struct wave_state {
    double wave_phase, wave_speed, wave_accel, row_phase_step;
};
constexpr wave_state wave_start = {0.0, 0.0, 0.002, 0.0};

void advance_wave(wave_state &wave);

// Runs until a key is waiting (the key is left unread), then releases the picture and the frame.
void run_wave();

// The angle in radians whose sine shifts a row at this phase in degrees.
double wave_row_angle(double phase);
// The shift of a row at this phase: 20 times the sine, truncated (within +-19 but where the sine
// is exactly +-1).
int16 row_shift(double phase);

// Draws width x height bytes of picture at (x, y), row i shifted by 20 sin(phase + i step), the
// phases in degrees; each row's shift goes to shifts[i] when `shifts` is given. Where pixels are
// inspected, each byte written keeps its picture pixel, shift and frame as its source.
void wave_blit(int16 x, int16 y, uint16 width, uint16 height, const uint8 *picture, double phase,
               double step, std::int8_t *shifts = nullptr);

// The wave in an hd view's picture (view.height rows of view.pitch bytes), from the state of the
// frame drawn: the picture scaled nearest (it is pixel art) to the view's scale at its place of the
// 4:3 picture, each output row shifted by 20 sin of the phase at its own place between picture
// rows, at that scale. As the frame, the picture is never cleared, so a row's earlier placements
// trail beside it the same way.
void wave_view(const hd_view &view, uint8 *pixels, const uint8 *picture, const wave_state &wave);
// The wave's drawing of a frame's state in the hd view (hd_drawing): wave_view of the scene's
// picture at the state's phases, over what the picture holds.
void draw_wave_view(const hd_view &view, uint8 *pixels, const hd_frame &state);

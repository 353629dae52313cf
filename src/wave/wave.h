// The second scene: the picture drawn row by row, each row shifted by a sine of its phase.
#pragma once

#include "numeric.h"

constexpr int picture_width = 200;
constexpr int picture_height = 150;

// Runs until a key is waiting (the key is left unread), then releases the picture and the frame.
void run_wave();

// Draws width x height bytes of picture at (x, y), row i shifted by 20 sin(phase + i step), the
// phases in degrees.
void wave_blit(int16 x, int16 y, uint16 width, uint16 height, const uint8 *picture, double phase,
               double step);

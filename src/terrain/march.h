// The landscape's march as its rules give it, which every renderer of it follows: each screen
// column casts one ray per row from an eye at height 175, 277 map rows behind the flight clock,
// sampling t = 1.0, 1.005, ... until the terrain rises above the ray or t reaches 2.0.
#pragma once

#include "mode13h.h"
#include "numeric.h"

constexpr int eye_height = 175;
constexpr int eye_distance = 277;
// The column straight ahead of the eye.
constexpr int centre_column = screen_width / 2;
constexpr double first_t = 1.0;
constexpr double t_step = 0.005;
// The far limit: a sample at t = 2.0 or beyond is sky.
constexpr double far_t = 2.0;
// The samples of a column's march, t = 1.0 up to 2.0 (step 0 to 200).
constexpr int column_samples = 201;
// The rows a column marches, from row step 0 (screen row 200, below the frame) up to row 0.
constexpr int row_steps = screen_height + 1;

// The eye over the map: across by the camera, along by the flight clock.
constexpr int16 eye_x(int16 camera_x) {
    return wrap16(centre_column + camera_x);
}
constexpr int16 eye_z(int16 flight_clock) {
    return wrap16(flight_clock - eye_distance);
}

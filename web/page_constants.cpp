// The facts the page's scripts need of the program, from where the program states them: the
// frame's size and the DAC's (the screen, dumps), the landscape march's constants (the
// inspector's cross-section), the largest frame number (the queries) and the hd view's largest
// and widest output and the height of its 4:3 reference picture (the hd canvas). web/constants.js
// reads them once the program is loaded.
#include "command_line/scripts.h"
#include "data_files.h"
#include "mode13h.h"
#include "terrain/march.h"
#include "view/hd_view.h"

#include <emscripten.h>

extern "C" {
EMSCRIPTEN_KEEPALIVE int vuelo_screen_width() {
    return screen_width;
}
EMSCRIPTEN_KEEPALIVE int vuelo_screen_height() {
    return screen_height;
}
EMSCRIPTEN_KEEPALIVE int vuelo_frame_size() {
    return frame_size;
}
EMSCRIPTEN_KEEPALIVE int vuelo_palette_size() {
    return palette_size;
}
EMSCRIPTEN_KEEPALIVE int vuelo_eye_height() {
    return eye_height;
}
EMSCRIPTEN_KEEPALIVE double vuelo_first_t() {
    return first_t;
}
EMSCRIPTEN_KEEPALIVE double vuelo_t_step() {
    return t_step;
}
EMSCRIPTEN_KEEPALIVE double vuelo_far_t() {
    return far_t;
}
EMSCRIPTEN_KEEPALIVE int vuelo_column_samples() {
    return column_samples;
}
EMSCRIPTEN_KEEPALIVE int vuelo_row_steps() {
    return row_steps;
}
EMSCRIPTEN_KEEPALIVE long vuelo_max_frame_number() {
    return max_frame_number;
}
EMSCRIPTEN_KEEPALIVE int vuelo_hd_max_width() {
    return hd_max_width;
}
EMSCRIPTEN_KEEPALIVE int vuelo_hd_max_height() {
    return hd_max_height;
}
EMSCRIPTEN_KEEPALIVE int vuelo_hd_widest() {
    return hd_widest;
}
EMSCRIPTEN_KEEPALIVE int vuelo_reference_height() {
    return reference_height;
}
}

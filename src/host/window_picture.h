// The window's picture: the 320 x 200 frame scaled to the window in the chosen look, in the
// middle with black borders, or the hd view's picture at the window's own size; and the on-screen
// display drawn over it (never into video memory).
#pragma once

#include "command_line/options.h"
#include "host/osd_layout.h"
#include "view/hd_view.h"

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// What the on-screen display shows: the status lines (none when hidden) and the messages.
struct osd_view {
    std::vector<std::string> status;
    std::vector<osd_message> messages;
};

// Puts `height` rows of `width` palette indices, `pitch` bytes apart (video memory, or an hd
// picture), into `frame` through the DAC `dac`; false when the texture refuses.
bool upload_frame(SDL_Texture *frame, const std::uint8_t *pixels, int width, int height, int pitch,
                  const std::uint8_t dac[256][3]);

// Draws `frame` (320 x 200, nearest scaling) shown `shown_height` rows tall before scaling, and
// `osd` over it, then presents. The renderer needs render targets for the sharp and crt looks;
// without them they fall back to pixels.
void draw_picture(SDL_Renderer *renderer, SDL_Texture *frame, int shown_height, picture_look look,
                  const osd_view &osd);

// The pixel of the 320 x 200 frame at point (window_x, window_y) of the window, as draw_picture
// places it; false on the borders beside the picture.
bool picture_pixel(SDL_Window *window, SDL_Renderer *renderer, int shown_height, int window_x,
                   int window_y, int &x, int &y);

// The hd view: its picture (the renderer's output size, pixel for pixel) and `osd` over it, then
// presents.
void draw_hd_picture(SDL_Renderer *renderer, SDL_Texture *picture, const osd_view &osd);
// The pixel of the exact 320 x 200 frame under point (window_x, window_y) of the hd view `view`
// drawn so; false beside the original's 4:3 picture and on the bars.
bool hd_picture_pixel(SDL_Window *window, const hd_view &view, int window_x, int window_y, int &x,
                      int &y);

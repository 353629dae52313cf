// The window's picture: the 320 x 200 frame scaled to the window in the chosen look, in the
// middle with black borders, and a console message drawn over it (never into video memory).
#pragma once

#include "command_line/options.h"

#include <SDL.h>

#include <string>

// Draws `frame` (320 x 200, nearest scaling) shown `shown_height` rows tall before scaling, and
// `message` over its lower part with a line asking for a key when not empty, then presents. The
// renderer needs render targets for the sharp and crt looks; without them they fall back to pixels.
void draw_picture(SDL_Renderer *renderer, SDL_Texture *frame, int shown_height, picture_look look,
                  const std::string &message);

// The pixel of the 320 x 200 frame at point (window_x, window_y) of the window, as draw_picture
// places it; false on the borders beside the picture.
bool picture_pixel(SDL_Window *window, SDL_Renderer *renderer, int shown_height, int window_x,
                   int window_y, int &x, int &y);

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

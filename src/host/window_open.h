// The display and the window on it: the session's video driver, a lost display ending the program
// in one line, and the window at --scale's size (or the largest whole multiple that fits) with its
// renderer and the frame's texture, paced at --fps or the display's refresh.
#pragma once

#include <SDL.h>

// Opens the display; without one, says so and ends the program (no_window).
void open_display();

struct window_parts {
    SDL_Window *window;
    SDL_Renderer *renderer;
    SDL_Texture *frame; // 320 x 200, streamed
};

// Opens the window titled `title` and starts pacing the frames; ends the program (no_window) when
// it cannot.
window_parts open_window(const char *title);

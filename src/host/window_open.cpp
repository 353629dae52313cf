#include "host/window_open.h"

#include "command_line/options.h"
#include "command_line/window_size.h"
#include "host/pacing.h"
#include "host/window_module.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Frames a second to pace at: --fps, or with vsync the display's refresh if the renderer cannot
// wait for it itself.
int pace_rate(SDL_Window *window, SDL_Renderer *renderer) {
    if (!options().vsync)
        return options().fps;
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC))
        return 0;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
        mode.refresh_rate > 0)
        return mode.refresh_rate;
    return 60;
}

// The window's size: --scale's, or the largest whole multiple the display's usable area holds,
// said in one line.
picture_size fitting_window_size() {
    const picture_size asked = window_size();
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 ||
        (asked.width <= usable.w && asked.height <= usable.h))
        return asked;
    const int height = shown_height(options().aspect);
    const int scale = std::max(1, std::min(usable.w / screen_width, usable.h / height));
    if (scale >= options().scale)
        return asked;
    std::fprintf(stderr,
                 "vuelo: --scale %d is larger than the display's %d x %d; the window opens at "
                 "--scale %d\n",
                 options().scale, usable.w, usable.h, scale);
    return {screen_width * scale, height * scale};
}

bool set(const char *variable) {
    const char *value = std::getenv(variable);
    return value && *value;
}

// The display the session names, unless SDL_VIDEODRIVER says otherwise. Left to itself, SDL
// would fall back to a driver that draws nowhere, and run unseen.
void choose_video_driver() {
    if (set("SDL_VIDEODRIVER"))
        return;
    if (set("DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else if (set("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland");
    else
        no_window("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
}

// Xlib ends the program when the display goes away; SDL_Quit would then wait for it forever.
bool display_lost;

int lose_display(Display *) {
    display_lost = true;
    std::fprintf(stderr, "vuelo: the connection to the display was lost\n");
    std::exit(1);
}

void quit_sdl() {
    if (!display_lost)
        SDL_Quit();
}

// Why the display the session names does not open, in words that name it: SDL says only that
// its driver is "not available".
std::string unreachable_display(const char *sdl_error) {
    const char *x = std::getenv("DISPLAY");
    if (!set("SDL_VIDEODRIVER") && set("DISPLAY")) {
        if (Display *display = XOpenDisplay(nullptr)) {
            XCloseDisplay(display);
            return std::string("the X display '") + x +
                   "' opens, but SDL could not use it: " + sdl_error;
        }
        // A local display ":N" is a socket of the X server's; without it, no server runs there.
        const std::string name = x;
        const auto colon = name.find(':');
        const std::string number = name.substr(colon == std::string::npos ? 0 : colon + 1);
        const bool local = colon == 0 || name.rfind("unix:", 0) == 0;
        // A name no socket can have (too long, say) is a display no server runs on.
        std::error_code unknown;
        if (local && !std::filesystem::exists(
                         "/tmp/.X11-unix/X" + number.substr(0, number.find('.')), unknown))
            return std::string("no X server runs on the display '") + x + "' that DISPLAY names";
        return std::string("the X display '") + x +
               "' that DISPLAY names cannot be reached or refuses the connection: its "
               "XAUTHORITY or xhost may not allow it";
    }
    if (!set("SDL_VIDEODRIVER") && set("WAYLAND_DISPLAY"))
        return std::string("the Wayland display '") + std::getenv("WAYLAND_DISPLAY") +
               "' that WAYLAND_DISPLAY names cannot be reached (" + sdl_error + ")";
    return sdl_error;
}

} // namespace

void open_display() {
    // SIGINT and SIGTERM are the PC's to handle, not turned into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        no_window(unreachable_display(SDL_GetError()).c_str());
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11")
        XSetIOErrorHandler(lose_display);
    std::atexit(quit_sdl);
}

window_parts open_window(const char *title) {
    const picture_size size = fitting_window_size();
    SDL_Window *window = SDL_CreateWindow(
        title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_RESIZABLE | (options().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window)
        no_window(SDL_GetError());
    SDL_Renderer *renderer =
        SDL_CreateRenderer(window, -1, options().vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer)
        no_window(SDL_GetError());
    SDL_Texture *texture =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                          screen_width, screen_height);
    if (!texture)
        no_window(SDL_GetError());
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_ShowCursor(options().fullscreen ? SDL_DISABLE : SDL_ENABLE);
    SDL_StartTextInput();
    pace_start(pace_rate(window, renderer));
    return {window, renderer, texture};
}

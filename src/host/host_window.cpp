#include "host/window_module.h"

#include "capture/screenshot.h"
#include "command_line/options.h"
#include "command_line/window_size.h"
#include "host/pacing.h"
#include "host/terminal_key.h"
#include "host/time_controls.h"
#include "host/window_picture.h"
#include "pc/dac_rgb.h"
#include "pc/dos_keyboard.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/scene.h"
#include "study/inspect.h"
#include "study/key_log.h"
#include "study/replay.h"

#include <SDL.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Keyboards without · or ¿ still reach every mode through F1-F3, so the flight's title says how;
// the wave has no modes.
const char *const flight_title = "vuelo  |  F1 \u00b7  F2 &  F3 \u00bf: shading modes  |  F12: "
                                 "screenshot  |  Alt+Enter: full screen";
const char *const wave_title = "vuelo  |  F12: screenshot  |  Alt+Enter: full screen";

const char *usual_title() {
    return machine.scenes_begun >= 2 ? wave_title : flight_title;
}

// The longest a wait goes without looking for SIGINT or SIGTERM.
constexpr int signal_check_ms = 50;

SDL_Window *window;
Uint64 titled_at; // when the title last said which frame is shown
SDL_Renderer *renderer;
SDL_Texture *texture;
std::string console_text; // printed since the window opened and not yet acknowledged
std::string inspected;    // for the title: the summary of the pixel clicked in the frame shown

std::string one_line(std::string text);

void draw() {
    std::uint32_t colours[256];
    const auto dac = dac_rgb(machine.dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | dac[i].red << 16 | dac[i].green << 8 | dac[i].blue;
    void *pixels;
    int pitch;
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0)
        return;
    for (int y = 0; y < screen_height; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(static_cast<char *>(pixels) + y * pitch);
        for (int x = 0; x < screen_width; ++x)
            row[x] = colours[machine.video_memory[y * screen_width + x]];
    }
    SDL_UnlockTexture(texture);
    draw_picture(renderer, texture, shown_height(options().aspect), options().look,
                 one_line(console_text));
}

// Frames a second to pace at: --fps, or with vsync the display's refresh if the renderer cannot
// wait for it itself.
int pace_rate() {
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

void open_window() {
    const picture_size size = fitting_window_size();
    window = SDL_CreateWindow(
        usual_title(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_RESIZABLE | (options().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window)
        no_window(SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, options().vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer)
        no_window(SDL_GetError());
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                screen_width, screen_height);
    if (!texture)
        no_window(SDL_GetError());
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    SDL_ShowCursor(options().fullscreen ? SDL_DISABLE : SDL_ENABLE);
    SDL_StartTextInput();
    pace_start(pace_rate());
}

void toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
    draw();
}

// Screenshots go to --capture-dir (where the program was started), not the data directory.
void save_screenshot() {
    if (options().capture_dir.empty()) {
        std::fprintf(stderr, "vuelo: no screenshot: the directory vuelo was started from is gone; "
                             "give --capture-dir DIR\n");
        return;
    }
    const std::string said =
        ::save_screenshot(options().capture_dir, machine.video_memory, machine.dac);
    std::fprintf(stderr, "vuelo: %s\n", said.c_str());
}

void type(std::uint8_t byte) {
    key_log_type(byte);
}

// The keyboard table names keys by USB HID usage, which SDL's scancodes are.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_1 == 0x1E && SDL_SCANCODE_F1 == 0x3A &&
              SDL_SCANCODE_PAUSE == 0x48 && SDL_SCANCODE_KP_ENTER == 0x58);

bool drop_next_text;

// Characters arrive as text input; the keyboard table gives what the other keys type.
void key_down(const SDL_KeyboardEvent &event) {
    drop_next_text = false;
    const SDL_Keycode key = event.keysym.sym;
    const held_keys held{(event.keysym.mod & KMOD_ALT) != 0, (event.keysym.mod & KMOD_CTRL) != 0};
    if (held.alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        if (!event.repeat)
            toggle_fullscreen();
        return;
    }
    if (key == SDLK_F12) {
        if (!event.repeat)
            save_screenshot();
        return;
    }
    if (time_controls_key(time_key_named(key_code_name(event.keysym.scancode)), event.repeat != 0))
        return;
    const key_bytes bytes = dos_key_bytes(event.keysym.scancode, held);
    for (const std::uint8_t byte : bytes)
        type(byte);
    // Alt with a letter types no character; the text the window system may still send is dropped.
    drop_next_text = held.alt && !bytes.empty();
}

// A left click on the picture while paused asks for the record of the pixel under it.
void mouse_down(const SDL_MouseButtonEvent &event) {
    int x, y;
    if (event.button == SDL_BUTTON_LEFT &&
        picture_pixel(window, renderer, shown_height(options().aspect), event.x, event.y, x, y))
        time_controls_inspect(x, y);
}

// Handles what has happened, first waiting up to `wait_ms` for something to happen.
void take_events(int wait_ms) {
    SDL_Event event;
    bool got = wait_ms > 0 ? SDL_WaitEventTimeout(&event, wait_ms) : SDL_PollEvent(&event);
    for (; got; got = SDL_PollEvent(&event)) {
        switch (event.type) {
        case SDL_QUIT:
            std::exit(0);
        case SDL_KEYDOWN:
            key_down(event.key);
            break;
        case SDL_TEXTINPUT:
            if (!drop_next_text && !time_controls_paused())
                for (const std::uint8_t byte : cp437_from_utf8(event.text.text))
                    type(byte);
            drop_next_text = false;
            break;
        case SDL_MOUSEBUTTONDOWN:
            mouse_down(event.button);
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                draw();
            break;
        default:
            break;
        }
    }
    end_if_interrupted();
}

std::string one_line(std::string text) {
    for (char &c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    const auto end = text.find_last_not_of(' ');
    return text.substr(0, end == std::string::npos ? 0 : end + 1);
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

void mode_set() {
    if (!window)
        open_window();
    SDL_SetWindowTitle(window, usual_title());
    draw();
}

void console(const char *text) {
    if (window)
        console_text += text;
}

// The frame shown, and whether it is paused; while playing, a few times a second at most.
void show_time(bool now) {
    if (!now && SDL_GetTicks64() - titled_at < 100)
        return;
    titled_at = SDL_GetTicks64();
    SDL_SetWindowTitle(window, (usual_title() + std::string("  |  ") + time_controls_status() +
                                (inspected.empty() ? "" : "  |  " + inspected))
                                   .c_str());
}

void frame_shown(long frame) {
    time_controls_frame(frame);
    const inspection answer = inspect_answer();
    if (!answer.record.empty())
        std::fprintf(stderr, "%s\n", answer.record.c_str());
    inspected = answer.summary;
    draw();
    show_time(time_controls_paused());
    if (!time_controls_fast())
        pace_frame();
    take_events(0);
    if (!time_controls_holding())
        return;
    show_time(true);
    while (time_controls_holding())
        take_events(signal_check_ms);
    show_time(true);
}

// Going to a frame far away: the title says so a few times a second, and the window keeps
// answering the window system (its events wait until the frame is there).
void frame_passed(long frame) {
    if (!window || SDL_GetTicks64() - titled_at < 100)
        return;
    titled_at = SDL_GetTicks64();
    SDL_SetWindowTitle(window, ("vuelo  |  going to frame " + std::to_string(replay_target()) +
                                ": " + std::to_string(frame))
                                   .c_str());
    SDL_PumpEvents();
}

bool wait_key() {
    if (!window) {
        type(read_terminal_key());
        return true;
    }
    if (!console_text.empty())
        SDL_SetWindowTitle(window,
                           ("vuelo: " + one_line(console_text) + "  (press a key)").c_str());
    draw();
    while (machine.keyboard.empty())
        take_events(signal_check_ms);
    console_text.clear();
    SDL_SetWindowTitle(window, usual_title());
    return true;
}

void delay(unsigned milliseconds) {
    const Uint64 until = SDL_GetTicks64() + milliseconds;
    for (Uint64 now; (now = SDL_GetTicks64()) < until;)
        take_events(static_cast<int>(std::min<Uint64>(until - now, signal_check_ms)));
}

const host sdl_window = {mode_set, console, frame_shown, frame_passed, wait_key, delay, true};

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

const host &power_on() {
    // SIGINT and SIGTERM are the PC's to handle, not turned into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        no_window(SDL_GetError());
    if (std::string(SDL_GetCurrentVideoDriver()) == "x11")
        XSetIOErrorHandler(lose_display);
    std::atexit(quit_sdl);
    time_controls_start();
    return sdl_window;
}

} // namespace

const void *vuelo_window_module() {
    static const window_module table{VUELO_VERSION, power_on};
    return &table;
}

#include "host/hosts.h"

#include "capture/dac_rgb.h"
#include "capture/output_file.h"
#include "command_line/window_size.h"
#include "host/pacing.h"
#include "host/terminal_key.h"
#include "host/time_controls.h"
#include "pc/dos_keyboard.h"
#include "pc/interrupts.h"
#include "pc/key_log.h"
#include "pc/machine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// Keyboards without · or ¿ still reach every mode through F1-F3, so the title says how.
const char *const usual_title = "vuelo  |  F1 \u00b7  F2 &  F3 \u00bf: shading modes  |  F12: "
                                "screenshot  |  Alt+Enter: full screen";

// The longest a wait goes without looking for SIGINT or SIGTERM.
constexpr int signal_check_ms = 50;

SDL_Window *window;
Uint64 titled_at; // when the title last said which frame is shown
SDL_Renderer *renderer;
SDL_Texture *texture;
std::string console_text; // printed since the window opened and not yet acknowledged

[[noreturn]] void no_window(const char *why) {
    std::fprintf(stderr,
                 "vuelo: cannot open a window (%s); run it with --headless, or record it with "
                 "--headless --record vuelo.gif\n",
                 why);
    std::exit(2);
}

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
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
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

void open_window() {
    const int height = shown_height(options().aspect);
    const picture_size size = window_size();
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    window = SDL_CreateWindow(
        usual_title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.width, size.height,
        SDL_WINDOW_RESIZABLE | (options().fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!window)
        no_window(SDL_GetError());
    renderer = SDL_CreateRenderer(window, -1, options().vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    if (!renderer)
        no_window(SDL_GetError());
    // The logical size keeps the picture's proportions in any window, with black borders.
    SDL_RenderSetLogicalSize(renderer, screen_width, height);
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                screen_width, screen_height);
    if (!texture)
        no_window(SDL_GetError());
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

// Screenshots go where the program was started, not into the data directory it works in.
void save_screenshot() {
    for (int number = 1;; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "/vuelo-%04d.png", number);
        const std::string path = options().start_dir + name;
        if (access(path.c_str(), F_OK) != 0) {
            if (auto error = write_indexed_png(path, machine.video_memory, machine.dac);
                !error.empty()) {
                std::fprintf(stderr, "vuelo: %s\n", error.c_str());
                std::exit(2);
            }
            std::fprintf(stderr, "vuelo: saved %s\n", path.c_str());
            return;
        }
    }
}

void type(std::uint8_t byte) {
    key_log_type(byte);
}

struct key_byte {
    SDL_Keycode key;
    std::uint8_t byte;
};

// Keys that type one byte without being a character. F1-F3 type the three mode keys, for
// keyboards that have no · or ¿.
const key_byte single_bytes[] = {
    {SDLK_F1, 0xFA},     {SDLK_F2, 0x26},       {SDLK_F3, 0xA8},        {SDLK_ESCAPE, 0x1B},
    {SDLK_RETURN, 0x0D}, {SDLK_KP_ENTER, 0x0D}, {SDLK_BACKSPACE, 0x08}, {SDLK_TAB, 0x09},
};

// Keys that DOS reads as 0 and then their PC scan code.
const key_byte extended_keys[] = {
    {SDLK_UP, 0x48},     {SDLK_DOWN, 0x50},   {SDLK_LEFT, 0x4B},   {SDLK_RIGHT, 0x4D},
    {SDLK_HOME, 0x47},   {SDLK_END, 0x4F},    {SDLK_PAGEUP, 0x49}, {SDLK_PAGEDOWN, 0x51},
    {SDLK_INSERT, 0x52}, {SDLK_DELETE, 0x53}, {SDLK_F4, 0x3E},     {SDLK_F5, 0x3F},
    {SDLK_F6, 0x40},     {SDLK_F7, 0x41},     {SDLK_F8, 0x42},     {SDLK_F9, 0x43},
    {SDLK_F10, 0x44},    {SDLK_F11, 0x85},
};

// Alt with a letter or digit types no character: DOS reads 0 and then the key's scan code
// (Alt+L is 0, 26h). The text input the window system may still send for it is dropped.
int alt_scan_code(SDL_Keycode key) {
    static const char *const rows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    static const int row_start[] = {0x10, 0x1E, 0x2C};
    for (int r = 0; r < 3; ++r)
        for (int i = 0; rows[r][i]; ++i)
            if (key == rows[r][i])
                return row_start[r] + i;
    if (key >= SDLK_1 && key <= SDLK_9)
        return 0x78 + (key - SDLK_1);
    return key == SDLK_0 ? 0x81 : -1;
}

bool drop_next_text;

// Characters arrive as text input; this handles the keys that type no character.
void key_down(const SDL_KeyboardEvent &event) {
    drop_next_text = false;
    const SDL_Keycode key = event.keysym.sym;
    const bool alt = event.keysym.mod & KMOD_ALT, ctrl = event.keysym.mod & KMOD_CTRL;
    if (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
        if (!event.repeat)
            toggle_fullscreen();
        return;
    }
    if (key == SDLK_F12) {
        if (!event.repeat)
            save_screenshot();
        return;
    }
    if (time_controls_key(event))
        return;
    // Ctrl-C and Ctrl-Break reach the program as 03h, which the next keyboard test acts on.
    if (ctrl && (key == SDLK_c || key == SDLK_PAUSE)) {
        type(0x03);
        return;
    }
    if (alt && !ctrl && alt_scan_code(key) >= 0) {
        type(0);
        type(static_cast<std::uint8_t>(alt_scan_code(key)));
        drop_next_text = true;
        return;
    }
    for (const auto &single : single_bytes)
        if (single.key == key)
            type(single.byte);
    for (const auto &extended : extended_keys) {
        if (extended.key == key) {
            type(0);
            type(extended.byte);
        }
    }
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
    SDL_SetWindowTitle(window,
                       (usual_title + std::string("  |  ") + time_controls_status()).c_str());
}

void frame_shown(long frame) {
    time_controls_frame(frame);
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

std::uint8_t wait_key() {
    if (!window)
        return read_terminal_key();
    if (!console_text.empty())
        SDL_SetWindowTitle(window,
                           ("vuelo: " + one_line(console_text) + "  (press a key)").c_str());
    draw();
    while (machine.keyboard.empty())
        take_events(signal_check_ms);
    console_text.clear();
    SDL_SetWindowTitle(window, usual_title);
    const std::uint8_t key = machine.keyboard.front();
    machine.keyboard.pop_front();
    return key;
}

void delay(unsigned milliseconds) {
    const Uint64 until = SDL_GetTicks64() + milliseconds;
    for (Uint64 now; (now = SDL_GetTicks64()) < until;)
        take_events(static_cast<int>(std::min<Uint64>(until - now, signal_check_ms)));
}

const host sdl_window = {mode_set, console, frame_shown, wait_key, delay, true};

} // namespace

const host &window_power_on() {
    // SIGINT and SIGTERM are the PC's to handle, not turned into a window close.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    choose_video_driver();
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        no_window(SDL_GetError());
    std::atexit(SDL_Quit);
    time_controls_start();
    return sdl_window;
}

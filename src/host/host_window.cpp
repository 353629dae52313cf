#include "host/window_module.h"

#include "capture/capture.h"
#include "command_line/options.h"
#include "command_line/window_size.h"
#include "host/osd.h"
#include "host/pacing.h"
#include "host/run_status.h"
#include "host/terminal_key.h"
#include "host/time_controls.h"
#include "host/view_keys.h"
#include "host/window_actions.h"
#include "host/window_open.h"
#include "host/window_picture.h"
#include "pc/dos_keyboard.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "study/inspect.h"
#include "study/key_log.h"
#include "study/replay.h"
#include "view/hd_moment.h"
#include "view/hd_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

// The longest a wait goes without looking for SIGINT or SIGTERM, or redrawing a fading message.
constexpr int signal_check_ms = 50;

SDL_Window *window;
Uint64 titled_at; // when the title last said which frame is shown
SDL_Renderer *renderer;
SDL_Texture *texture;
picture_look look;        // --look, then F9's
std::string console_text; // printed since the window opened and not yet acknowledged
std::string inspected;    // the summary of the pixel clicked in the frame shown

// The hd view (F4, or --view hd): the shown screen at the renderer's output size and its texture;
// while the run plays, the pictures between the last frame kept and the one shown, at the
// display's refresh.
bool hd_shown;
SDL_Texture *hd_texture;
hd_kept hd_last;
std::uint8_t hd_last_dac[256][3];
std::vector<std::uint8_t> hd_drawn;
long hd_frame_number;                   // the frame the shown screen holds
double hd_fraction = -1;                // of the moment shown past the kept frame; -1: none
bool hd_vsync;                          // the renderer waits for the display's refresh
pace_clock::duration hd_refresh;        // else the pictures are paced at this
pace_clock::time_point hd_next_picture; // the soonest the next picture is due
pace_clock::duration hd_picture_cost;   // what the last picture took to draw

// The summary of the pixel clicked: in the hd view, the exact frame's under the cursor.
std::string inspected_line() {
    return inspected.empty() || !hd_shown ? inspected : "exact frame: " + inspected;
}

std::string status() {
    return run_status(machine.scenes_begun, machine.shading_mode, captures_recorded_frames(),
                      hd_shown);
}

// What the recordings said since (a failure may come from the writer while the run is paused):
// true when there was something, for the title and the picture to follow.
bool hear_recordings() {
    const std::vector<std::string> news = captures_recording_news();
    for (const std::string &line : news)
        osd_say(line, static_cast<double>(SDL_GetTicks64()));
    return !news.empty();
}

osd_view osd_now() {
    osd_view osd{{}, osd_messages(static_cast<double>(SDL_GetTicks64()))};
    if (osd_status_shown()) {
        osd.status.push_back(status());
        if (!inspected.empty())
            osd.status.push_back(inspected_line());
    }
    return osd;
}

// The shown screen follows the renderer's output: a new size (a resize, full screen, a display of
// another density) gets a new screen and texture, and nothing kept of the old size.
hd_screen *hd_screen_at_output() {
    int width, height;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    hd_screen *screen = shown_hd_screen();
    if (screen && hd_texture && screen->view.width == width && screen->view.height == height)
        return screen;
    screen = show_hd_screen(width, height, options().jobs);
    if (hd_texture)
        SDL_DestroyTexture(hd_texture);
    hd_texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                   screen->view.width, screen->view.height);
    hd_last.have = false;
    hd_fraction = -1;
    return hd_texture ? screen : nullptr;
}

// The hd picture: the moment hd_fraction past the kept frame while the run plays, otherwise the
// shown frame's own.
void draw_hd() {
    const hd_screen *screen = hd_screen_at_output();
    if (!screen)
        return;
    const std::uint8_t *pixels = screen->pixels.data();
    const std::uint8_t(*dac)[3] = machine.dac;
    if (hd_fraction >= 0 && hd_last.have) {
        bool of_kept;
        pixels = hd_moment_picture(hd_last, *screen, hd_frame_number, hd_last.frame, hd_fraction,
                                   hd_drawn, of_kept);
        if (of_kept)
            dac = hd_last_dac;
    }
    const hd_view &view = screen->view;
    if (upload_frame(hd_texture, pixels, view.width, view.height, view.pitch, dac))
        draw_hd_picture(renderer, hd_texture, osd_now());
}

void draw() {
    hear_recordings();
    if (hd_shown) {
        draw_hd();
        return;
    }
    if (!upload_frame(texture, machine.video_memory, screen_width, screen_height, screen_width,
                      machine.dac))
        return;
    draw_picture(renderer, texture, shown_height(options().aspect), look, osd_now());
}

// The display's refresh, which the renderer waits for where it can.
void show_hd(bool on) {
    hd_shown = on;
    hd_fraction = -1;
    hd_last.have = false;
    if (!on) {
        hide_hd_screen();
        if (hd_texture)
            SDL_DestroyTexture(hd_texture);
        hd_texture = nullptr;
    }
    SDL_RenderSetVSync(renderer, on || options().vsync);
    SDL_RendererInfo info;
    hd_vsync =
        on && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
    SDL_DisplayMode mode;
    const int rate = SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
                             mode.refresh_rate > 0
                         ? mode.refresh_rate
                         : 60;
    hd_refresh =
        std::chrono::duration_cast<pace_clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

void toggle_fullscreen() {
    const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    SDL_ShowCursor(full ? SDL_ENABLE : SDL_DISABLE);
}

void type(std::uint8_t byte) {
    key_log_type(byte);
}

// The keyboard table names keys by USB HID usage, which SDL's scancodes are.
static_assert(SDL_SCANCODE_A == 0x04 && SDL_SCANCODE_1 == 0x1E && SDL_SCANCODE_F1 == 0x3A &&
              SDL_SCANCODE_PAUSE == 0x48 && SDL_SCANCODE_KP_ENTER == 0x58);

bool drop_next_text;

void show_time(bool now);

// The keys that change how the run is shown, or hand it on; the run never sees them.
bool window_key(SDL_Keycode key, const std::string &code, held_keys held, bool repeat) {
    const view_key view = view_key_named(code);
    const bool whole_screen = held.alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER);
    if (!whole_screen && key != SDLK_F12 && view == view_key::other)
        return false;
    if (repeat)
        return true;
    if (whole_screen)
        toggle_fullscreen();
    else if (key == SDLK_F12)
        save_window_screenshot(look, hd_shown);
    else if (view == view_key::status)
        osd_toggle_status();
    else if (view == view_key::look)
        look = next_look(look);
    else if (view == view_key::record)
        captures_record_key(time_controls_shown());
    else if (view == view_key::hd)
        show_hd(!hd_shown);
    else if (view == view_key::moment)
        copy_moment(look, hd_shown);
    show_time(true);
    draw();
    return true;
}

// The time controls' keys.
bool time_key_down(const std::string &code, bool repeat) {
    if (!osd_time_key(time_key_named(code), repeat, static_cast<double>(SDL_GetTicks64())))
        return false;
    show_time(true);
    return true;
}

// Characters arrive as text input; the keyboard table gives what the other keys type.
void key_down(const SDL_KeyboardEvent &event) {
    drop_next_text = false;
    const std::string code = key_code_name(event.keysym.scancode);
    const held_keys held{(event.keysym.mod & KMOD_ALT) != 0, (event.keysym.mod & KMOD_CTRL) != 0};
    if (window_key(event.keysym.sym, code, held, event.repeat != 0) ||
        time_key_down(code, event.repeat != 0))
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
    if (event.button != SDL_BUTTON_LEFT)
        return;
    const hd_screen *screen = shown_hd_screen();
    if (hd_shown && screen ? hd_picture_pixel(window, screen->view, event.x, event.y, x, y)
                           : picture_pixel(window, renderer, shown_height(options().aspect),
                                           event.x, event.y, x, y))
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

void mode_set() {
    if (!window) {
        const window_parts parts = open_window(run_title(status()).c_str());
        window = parts.window;
        renderer = parts.renderer;
        texture = parts.frame;
        show_hd(options().hd);
    }
    show_time(true);
    draw();
}

void console(const char *text) {
    if (window)
        console_text += text;
}

// The run's state in the title; while playing, a few times a second at most.
void show_time(bool now) {
    if (!now && SDL_GetTicks64() - titled_at < 100)
        return;
    titled_at = SDL_GetTicks64();
    SDL_SetWindowTitle(window, run_title(status(), inspected_line()).c_str());
}

// Handles what happens for up to `wait_ms`, drawing again while a message fades or comes.
void wait_events(int wait_ms) {
    take_events(wait_ms);
    if (hear_recordings())
        show_time(true);
    if (osd_changing())
        draw();
}

// Until `when`, taking what happens meanwhile.
void wait_until(pace_clock::time_point when) {
    for (auto now = pace_clock::now(); now < when; now = pace_clock::now()) {
        std::this_thread::sleep_until(
            std::min(when, now + std::chrono::milliseconds(signal_check_ms)));
        if (pace_clock::now() < when)
            wait_events(0);
    }
}

// In the hd view, until `when` (the frame's time up), pictures of the moments from the frame
// before to this one, one a refresh at most. A picture that would end past `when` is left out, but
// for an interval's first one, which may end up to a frame late once the one before ended in time:
// the pace takes that back in the next interval, so a display that cannot keep up drops pictures,
// never the demo's frames.
pace_clock::time_point hd_interval_start;
bool hd_overran; // the last interval's picture ended past it

void wait_drawing(pace_clock::time_point when) {
    const auto length = when - hd_interval_start;
    bool first = !hd_overran; // an interval after one that overran draws only what fits
    hd_overran = false;
    for (auto now = pace_clock::now(); now < when; now = pace_clock::now()) {
        if (!hd_shown) // F4 went back to the exact view
            return wait_until(when);
        const bool fits = now + hd_picture_cost <= (first ? when + length : when);
        if (now < hd_next_picture || !fits) {
            if (!fits)
                return wait_until(when);
            std::this_thread::sleep_until(std::min(when, hd_next_picture));
            take_events(0);
            continue;
        }
        hd_fraction = std::min(std::chrono::duration<double>(now - hd_interval_start) /
                                   std::chrono::duration<double>(length),
                               1.0);
        if (hd_fraction >= 1.0)
            break;
        first = false;
        draw_hd();
        const auto drawn = pace_clock::now();
        hd_picture_cost = drawn - now;
        hd_overran = drawn > when;
        hd_next_picture = hd_vsync ? drawn : now + hd_refresh;
        take_events(0);
    }
}

void frame_shown(long frame) {
    time_controls_frame(frame);
    const inspection answer = inspect_answer();
    if (!answer.record.empty())
        std::fprintf(stderr, "%s\n", answer.record.c_str());
    inspected = answer.summary;
    hd_frame_number = frame;
    // Playing in the hd view, the pictures go between the frames as the frame's time passes; the
    // paused frame, a step, and fast forward show the frame's own.
    const bool between = hd_shown && hd_last.have && !time_controls_fast() &&
                         !time_controls_holding() && !options().vsync;
    hd_fraction = between ? 0.0 : -1.0;
    // Fast forward in the hd view shows a frame a refresh at most.
    if (const auto now = pace_clock::now(); !hd_shown || (!between && now >= hd_next_picture)) {
        draw();
        hd_next_picture = now + hd_refresh;
    }
    show_time(time_controls_paused());
    hd_interval_start = pace_clock::now();
    if (!time_controls_fast())
        pace_frame(time_controls_slowdown(), between ? wait_drawing : wait_until);
    take_events(0);
    hd_fraction = -1;
    if (const hd_screen *screen = shown_hd_screen(); hd_shown && screen) {
        hd_keep(hd_last, *screen, frame);
        std::memcpy(hd_last_dac, machine.dac, sizeof hd_last_dac);
    }
    if (!time_controls_holding())
        return;
    show_time(true);
    if (hd_shown)
        draw();
    while (time_controls_holding())
        wait_events(signal_check_ms);
    show_time(true);
}

// Going to a frame far away: the title says so a few times a second, and the window keeps
// answering the window system (its events wait until the frame is there).
void frame_passed(long frame) {
    if (!window || SDL_GetTicks64() - titled_at < 100)
        return;
    titled_at = SDL_GetTicks64();
    SDL_SetWindowTitle(window, run_title("going to frame " + std::to_string(replay_target()) +
                                         ": " + std::to_string(frame))
                                   .c_str());
    SDL_PumpEvents();
}

bool wait_key() {
    if (!window) {
        type(read_terminal_key());
        return true;
    }
    if (!console_text.empty()) {
        osd_hold(one_line(console_text));
        SDL_SetWindowTitle(window, run_title(one_line(console_text) + " (press a key)").c_str());
    }
    draw();
    while (machine.keyboard.empty())
        wait_events(signal_check_ms);
    console_text.clear();
    osd_answered();
    show_time(true);
    draw();
    return true;
}

void delay(unsigned milliseconds) {
    const Uint64 until = SDL_GetTicks64() + milliseconds;
    for (Uint64 now; (now = SDL_GetTicks64()) < until;)
        wait_events(static_cast<int>(std::min<Uint64>(until - now, signal_check_ms)));
}

const host sdl_window = {mode_set, console, frame_shown, frame_passed, wait_key, delay, true};

const host &power_on() {
    open_display();
    time_controls_start();
    look = options().look;
    return sdl_window;
}

} // namespace

const void *vuelo_window_module() {
    static const window_module table{VUELO_VERSION, power_on};
    return &table;
}

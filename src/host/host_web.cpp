// The web page: frames drawn on a canvas, keys from the page, and the demo's blocking loops
// turned into waits that hand the browser back its event loop (the build is made with ASYNCIFY,
// so a wait here suspends the whole C++ stack and resumes it from a browser callback). The page's
// script, web/page.js, holds the other half as `vuelo_page`.
#include "host/hosts.h"

#include "command_line/options.h"
#include "host/time_controls.h"
#include "mode13h.h"
#include "pc/dac_rgb.h"

#include "pc/dos_keyboard.h"
#include "pc/machine.h"
#include "study/inspect.h"
#include "study/key_log.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

// Both resolve from a browser callback, so the C++ stack is suspended meanwhile. The program
// may end while it runs again from there; its exit is then no error of the callback's.
EM_JS(double, web_next_refresh, (), {
    return Asyncify.handleSleep(function(wake) {
        requestAnimationFrame(function(time) { vuelo_page.resume(wake, time, ExitStatus); });
    });
});
// A task of its own, without the clamp browsers put on chains of zero-delay timers.
EM_JS(void, web_yield, (), {
    return Asyncify.handleSleep(function(wake) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function() {
            vuelo_page.resume(wake, 0, ExitStatus);
        };
        channel.port2.postMessage(0);
    });
});

// The frame as the canvas takes it, and as video memory and the DAC.
EM_JS(void, web_draw, (const std::uint8_t *rgba, const std::uint8_t *vga, const std::uint8_t *dac),
      { vuelo_page.draw(HEAPU8, rgba, vga, dac); });
EM_JS(void, web_frame_count, (long frame), { vuelo_page.frame(frame); });
EM_JS(void, web_mode_set, (), { vuelo_page.mode_set(); });
EM_JS(void, web_console, (const char *text), { vuelo_page.console(UTF8ToString(text)); });
EM_JS(void, web_waiting_for_key, (bool waiting), { vuelo_page.waiting_for_key(waiting); });
// The next thing typed on the page, or -1 when nothing is left: a byte (0-255) a button typed;
// a key: `key_base` plus 1 with Alt, 2 with Ctrl and 4 held down, its KeyboardEvent code and
// key names copied into `code` and `key`, each of `size` bytes; or a time control from outside:
// `control_base` plus its place in `controls`, its frame (or frames, for a step; for an inspect
// the pixel, y * 320 + x) in `frame`.
EM_JS(int, web_typed,
      (char *code, char *key, int size, int key_base, int control_base, double *frame), {
          const item = vuelo_page.typed();
          if (typeof item == 'number')
              return item;
          if ('control' in item) {
              HEAPF64[frame >> 3] = item.frame || 0;
              return control_base +
                     [ 'pause', 'play', 'seek', 'step', 'inspect' ].indexOf(item.control);
          }
          stringToUTF8(item.code, code, size);
          stringToUTF8(item.key, key, size);
          return key_base + (item.alt ? 1 : 0) + (item.ctrl ? 2 : 0) + (item.repeat ? 4 : 0);
      });
// Where the run is: the frame shown, the scenes begun up to it, paused, fast forward.
EM_JS(void, web_time, (long frame, int scene, bool paused, bool fast),
      { vuelo_page.time(frame, scene, paused, fast); });

// The record of the pixel asked for by an inspect, as JSON, or "" when none comes (not paused),
// and the map heights under its column at each of `samples` samples (none with no record).
EM_JS(void, web_inspected, (const char *record, const std::uint8_t *heights, int samples),
      { vuelo_page.inspected(UTF8ToString(record), HEAPU8.slice(heights, heights + samples)); });

// Each byte typed goes to the page as well, which shows the shading mode it selects.
EM_JS(void, web_key_typed, (int byte), { vuelo_page.key_typed(byte); });

namespace {

constexpr int typed_key = 256;     // what web_typed adds to a key's modifiers
constexpr int typed_control = 264; // and to a time control's number
// A batch of virtual-time frames ends after this much work, so the page stays responsive.
constexpr double headless_batch_ms = 40;

std::uint32_t rgba[frame_size]; // the screen as the canvas takes it
double refresh_time;            // of the display refresh the current frames belong to
double next_due;                // when the next frame is due, on the refresh's clock
double batch_start;
bool started;

void draw() {
    std::uint32_t colours[256];
    const auto dac = dac_rgb(machine.dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | dac[i].blue << 16 | dac[i].green << 8 | dac[i].red;
    for (std::size_t i = 0; i < frame_size; ++i)
        rgba[i] = colours[machine.video_memory[i]];
    web_draw(reinterpret_cast<const std::uint8_t *>(rgba), machine.video_memory,
             &machine.dac[0][0]);
}

void type(std::uint8_t byte) {
    key_log_type(byte);
    web_key_typed(byte);
}

void report_time() {
    web_time(time_controls_shown(), machine.scenes_begun, time_controls_paused(),
             time_controls_fast());
}

void control(int number, double frame) {
    switch (number) {
    case 0:
        time_controls_pause(true);
        break;
    case 1:
        time_controls_pause(false);
        break;
    case 2:
        time_controls_seek(static_cast<long>(frame));
        break;
    case 3:
        time_controls_seek(time_controls_shown() + static_cast<long>(frame));
        break;
    default: {
        const long pixel = static_cast<long>(frame);
        if (pixel < 0 || pixel >= long(frame_size) ||
            !time_controls_inspect(int(pixel % screen_width), int(pixel / screen_width)))
            web_inspected("", nullptr, 0);
        break;
    }
    }
}

// Paused with another frame asked for: what comes next waits until that frame is shown.
bool frame_asked() {
    return time_controls_paused() && !time_controls_holding();
}

// A headless page takes no keys: its runs follow the key script alone, as on the desktop.
void take_typed() {
    if (options().headless)
        return;
    char code[64], key[64];
    double frame;
    for (int item; !frame_asked() && (item = web_typed(code, key, sizeof code, typed_key,
                                                       typed_control, &frame)) >= 0;) {
        if (item >= typed_control) {
            control(item - typed_control, frame);
            continue;
        }
        if (item >= typed_key) {
            const int modifiers = item - typed_key;
            if (time_controls_key(time_key_named(code), (modifiers & 4) != 0))
                continue;
            const held_keys held{(modifiers & 1) != 0, (modifiers & 2) != 0};
            for (const std::uint8_t byte : dos_key_bytes(code, key, held))
                type(byte);
        } else if (!time_controls_paused()) {
            type(static_cast<std::uint8_t>(item));
        }
    }
    report_time();
}

void next_refresh() {
    refresh_time = web_next_refresh();
    take_typed();
}

// Frames due at a steady rate on an absolute schedule, so the rate holds on average without
// drift; each display refresh shows the last frame that came due before it. A display slower
// than the rate computes two frames in some refreshes, as a 70 Hz VGA on a 60 Hz screen must.
void pace(double period) {
    const double now = emscripten_get_now();
    next_due += period;
    // Late by more than a frame (slow frames, a hidden tab): the schedule starts afresh instead
    // of catching up with a burst.
    if (next_due < now - period)
        next_due = now;
    // Due within the current refresh (a millisecond of slack for the refresh's clock).
    if (next_due <= refresh_time + 1)
        return;
    do
        next_refresh();
    while (refresh_time + 1 < next_due);
}

// As fast as possible, still yielding to the page between batches.
void run_on() {
    if (emscripten_get_now() - batch_start < headless_batch_ms)
        return;
    draw();
    web_yield();
    take_typed();
    batch_start = emscripten_get_now();
}

// Every scene begins with a mode set, so the page counts scenes by them.
void mode_set() {
    web_mode_set();
    draw();
}

void console(const char *text) {
    web_console(text);
}

void frame_shown(long frame) {
    web_frame_count(frame);
    if (options().headless) {
        run_on();
        return;
    }
    time_controls_frame(frame);
    report_time();
    draw();
    if (const inspection answer = inspect_answer(); !answer.record.empty()) {
        const std::vector<std::uint8_t> column = inspect_answer_column();
        web_inspected(answer.record.c_str(), column.data(), static_cast<int>(column.size()));
    }
    if (!started) {
        // The first frame starts the schedule at the refresh that shows it.
        started = true;
        next_refresh();
        next_due = refresh_time;
    } else if (time_controls_fast()) {
        run_on();
    } else if (options().vsync) {
        for (int refresh = 0; refresh < time_controls_slowdown(); ++refresh)
            next_refresh();
    } else if (options().fps > 0 || time_controls_slowdown() > 1) {
        // Slowed, frames left unpaced go at the mode's refresh rate.
        pace(1000.0 * time_controls_slowdown() /
             (options().fps > 0 ? options().fps : refresh_rate));
    } else {
        run_on();
    }
    if (!time_controls_holding())
        return;
    while (time_controls_holding())
        next_refresh();
    // Played on after a pause, the schedule starts afresh.
    next_due = refresh_time;
}

bool wait_key() {
    if (options().headless)
        return false;
    draw();
    web_waiting_for_key(true);
    while (machine.keyboard.empty())
        next_refresh();
    web_waiting_for_key(false);
    return true;
}

void delay(unsigned milliseconds) {
    if (options().headless)
        return;
    emscripten_sleep(milliseconds);
    take_typed();
}

void frame_passed(long) {}

const host web_page = {mode_set, console, frame_shown, frame_passed, wait_key, delay, true};
const host web_page_headless = {mode_set, console, frame_shown, frame_passed,
                                wait_key, delay,   false};

} // namespace

// The key log as a --keys script, for the page's Share link.
extern "C" EMSCRIPTEN_KEEPALIVE const char *vuelo_key_log() {
    static std::string script;
    script = key_log_script();
    return script.c_str();
}

const host &chosen_host_power_on() {
    batch_start = emscripten_get_now();
    time_controls_start();
    // However the run ends, the page keeps its last frame.
    std::atexit(draw);
    return options().headless ? web_page_headless : web_page;
}

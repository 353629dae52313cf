// The web page: frames drawn on a canvas, keys from the page, and the demo's blocking loops
// turned into waits that hand the browser back its event loop (the build is made with ASYNCIFY,
// so a wait here suspends the whole C++ stack and resumes it from a browser callback). The page's
// script, web/page.js, holds the other half as `vuelo_page`.
#include "host/hosts.h"

#include "command_line/options.h"
#include "host/osd.h"
#include "host/run_status.h"
#include "host/time_controls.h"
#include "host/view_keys.h"
#include "mode13h.h"
#include "pc/dac_rgb.h"

#include "pc/dos_keyboard.h"
#include "pc/machine.h"
#include "study/inspect.h"
#include "study/key_log.h"
#include "study/replay.h"
#include "view/hd_screen.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>
#include <vector>

// Each resolves from a browser callback, so the C++ stack is suspended meanwhile; the page
// resumes the program, which may end or fail from there. Only then can the browser show
// anything, so the page paints the last frame drawn as the program hands back the event loop.
EM_JS(double, web_next_refresh, (), {
    return Asyncify.handleSleep(function(wake) {
        vuelo_page.paint();
        requestAnimationFrame(function(time) { vuelo_page.resume(wake, time); });
    });
});
// A task of its own, without the clamp browsers put on chains of zero-delay timers.
EM_JS(void, web_yield, (), {
    return Asyncify.handleSleep(function(wake) {
        vuelo_page.paint();
        const channel = new MessageChannel();
        channel.port1.onmessage = function() {
            vuelo_page.resume(wake, 0);
        };
        channel.port2.postMessage(0);
    });
});
EM_JS(void, web_sleep, (double milliseconds), {
    return Asyncify.handleSleep(function(wake) {
        vuelo_page.paint();
        setTimeout(
            function() { vuelo_page.resume(wake, 0); }, milliseconds);
    });
});

// The frame as video memory and the DAC, and the DAC's 256 colours as the canvas takes them
// (RGBA).
EM_JS(void, web_draw,
      (const std::uint8_t *vga, const std::uint8_t *dac, const std::uint32_t *colours),
      { vuelo_page.draw(HEAPU8, vga, dac, colours); });
// The hd view's picture of the frame shown, palette indices in `height` rows of `width` bytes,
// kept where they are until the next frame shown (the 4:3 picture is its rows from `top`, `rows`
// of them); null for none, in the exact view.
EM_JS(void, web_draw_hd, (const std::uint8_t *pixels, int width, int height, int top, int rows),
      { vuelo_page.draw_hd(pixels, width, height, top, rows); });
// The size the page wants the hd view drawn at, its canvas's, in `size` (two ints); 0 x 0 for the
// exact view.
EM_JS(void, web_hd_size, (int *size), { HEAP32.set(vuelo_page.hd_size(), size >> 2); });
// A view key the page answers (look, moment, record, hd); the moment's is at frame `frame`.
EM_JS(void, web_view_key, (const char *name, long frame),
      { vuelo_page.view_key(UTF8ToString(name), frame); });
// The next message the page has to say, copied into `text` of `size` bytes; false when none.
EM_JS(bool, web_said, (char *text, int size), {
    const said = vuelo_page.said();
    if (said == null)
        return false;
    stringToUTF8(said, text, size);
    return true;
});
// The on-screen display to paint: `count` ints of boxes (see vuelo_osd), and its words.
EM_JS(void, web_osd, (const int *boxes, int count, const char *text),
      { vuelo_page.osd(HEAP32.slice(boxes >> 2, (boxes >> 2) + count), UTF8ToString(text)); });
EM_JS(void, web_frame_count, (long frame), { vuelo_page.frame(frame); });
EM_JS(void, web_mode_set, (), { vuelo_page.mode_set(); });
EM_JS(void, web_console, (const char *text), { vuelo_page.console(UTF8ToString(text)); });
EM_JS(void, web_waiting_for_key, (bool waiting), { vuelo_page.waiting_for_key(waiting); });
// The next thing typed on the page, or -1 when nothing is left: a byte (0-255) a button typed;
// a key: `key_base` plus 1 with Alt, 2 with Ctrl and 4 held down, its KeyboardEvent code and
// key names copied into `code` and `key`, each of `size` bytes; or a time control from outside:
// `control_base` plus its place in `controls`, its frame (or frames, for a step; for an inspect
// the pixel, y * 320 + x) in `frame`. Stop ends a seek on the frame it has reached.
EM_JS(int, web_typed,
      (char *code, char *key, int size, int key_base, int control_base, double *frame), {
          const item = vuelo_page.typed();
          if (typeof item == 'number')
              return item;
          if ('control' in item) {
              HEAPF64[frame >> 3] = item.frame || 0;
              return control_base +
                     [ 'pause', 'play', 'seek', 'step', 'inspect', 'stop' ].indexOf(item.control);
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

// A seek that takes more than one slice: on its way to frame `target`, `done` of the way there;
// `target` 0 once it has ended.
EM_JS(void, web_seeking, (long target, double done), { vuelo_page.seeking(target, done); });

namespace {

constexpr int typed_key = 256;     // what web_typed adds to a key's modifiers
constexpr int typed_control = 264; // and to a time control's number
// A batch of virtual-time frames ends after this much work, so the page stays responsive.
constexpr double headless_batch_ms = 40;
// A seek runs frames through unseen in slices of about this long, each ending on a frame shown
// where the page takes its turn, so the browser never waits long and Stop can end the seek there.
constexpr double slice_ms = 30;

double refresh_time; // of the display refresh the current frames belong to
double next_due;     // when the next frame is due, on the refresh's clock
double batch_start;
bool started;
bool powered_on;      // the run's first mode set has come
bool inspect_pending; // an inspect's record is on its way

struct {
    long target;     // the frame a seek goes to; 0 when none is under way
    long from;       // where it began: the frame shown, or 0 when it went back to power-on
    long slice_from; // where the slice under way began
    double slice_start;
    double frames_per_ms = 50; // the pace of the last slice
} seek;

std::uint32_t colours[256];         // of the frame drawn last, RGBA as the canvas takes them
std::vector<std::uint8_t> hd_shown; // the hd picture of the frame shown, its width a row
hd_view hd_shown_view{};            // and its view; 0 x 0 for none
std::uint32_t hd_colours[256];      // and its colours
std::vector<std::uint32_t> hd_rgba; // that picture in them, for the page to paint

void draw() {
    const auto dac = dac_rgb(machine.dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = 0xFF000000u | dac[i].blue << 16 | dac[i].green << 8 | dac[i].red;
    web_draw(machine.video_memory, &machine.dac[0][0], colours);
}

// A frame shown, with the hd picture drawn beside it. It is kept apart from the hd screen, which
// a replay draws again from power-on while the page still shows this frame.
void draw_frame() {
    draw();
    const hd_screen *hd = run_hd_screen();
    hd_shown_view = hd ? hd->view : hd_view{};
    std::copy(std::begin(colours), std::end(colours), std::begin(hd_colours));
    const int width = hd_shown_view.width, height = hd_shown_view.height;
    hd_shown.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        std::copy_n(&hd->pixels[std::size_t(y) * hd->view.pitch], width,
                    &hd_shown[std::size_t(y) * width]);
    web_draw_hd(hd ? hd_shown.data() : nullptr, width, height, hd_shown_view.top,
                hd_shown_view.rows);
}

// The hd view at the size the page's canvas asks for, or the exact view alone. The demo runs on
// the same whatever the view; paused, the frame shown is drawn again in the new one.
void follow_view() {
    int size[2];
    web_hd_size(size);
    const hd_screen *hd = run_hd_screen();
    if (hd ? hd->view.width == size[0] && hd->view.height == size[1] : size[0] == 0)
        return;
    if (size[0] == 0) {
        stop_hd_screen();
        web_draw_hd(nullptr, 0, 0, 0, 0);
    } else {
        start_hd_screen(size[0], size[1], 1);
    }
    time_controls_redraw();
}

// The view keys: none reaches the demo. The page answers those of its own parts (the look, the
// link, the recording, the canvas's size); F6 pauses first, so the link names the frame that stays.
void view_key_down(view_key key) {
    switch (key) {
    case view_key::status:
        osd_toggle_status();
        return;
    case view_key::look:
        web_view_key("look", 0);
        return;
    case view_key::moment:
        time_controls_pause(true);
        web_view_key("moment", time_controls_shown());
        return;
    case view_key::record:
        web_view_key("record", 0);
        return;
    case view_key::hd:
        web_view_key("hd", 0);
        return;
    case view_key::other:
        return;
    }
}

void type(std::uint8_t byte) {
    key_log_type(byte);
    web_key_typed(byte);
}

void report_time() {
    web_time(time_controls_shown(), machine.scenes_begun, time_controls_paused(),
             time_controls_fast());
}

// Paused with another frame asked for: what comes next waits until that frame is shown.
bool frame_asked() {
    return time_controls_paused() && !time_controls_holding();
}

// The frame the time controls asked for: the first one the replay shows, as it passes through
// every frame before it. Found by halving, since the time controls keep it to themselves.
long frame_asked_for() {
    long low = 1, high = std::numeric_limits<long>::max();
    while (low < high) {
        const long middle = low + (high - low) / 2;
        if (replay_hidden(middle))
            low = middle + 1;
        else
            high = middle;
    }
    return low;
}

void end_seek() {
    if (seek.target != 0 && !options().headless)
        web_seeking(0, 1);
    seek.target = 0;
}

// The next slice from frame `at`: as far as the last slice's pace goes in a slice's time, or to
// the end.
void next_slice(long at) {
    const long reach = std::max(1L, static_cast<long>(seek.frames_per_ms * slice_ms));
    seek.slice_from = at;
    seek.slice_start = emscripten_get_now();
    time_controls_seek(seek.target - at > reach ? at + reach : seek.target);
}

// The time controls have just asked for a frame, which is reached in slices; going back, the
// run starts again from power-on.
void seek_in_slices() {
    seek.target = frame_asked_for();
    seek.from = seek.target <= machine.frames_presented ? 0 : machine.frames_presented;
    next_slice(seek.from);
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
    case 4: {
        const long pixel = static_cast<long>(frame);
        if (pixel >= 0 && pixel < long(frame_size) &&
            time_controls_inspect(int(pixel % screen_width), int(pixel / screen_width)))
            inspect_pending = true;
        else
            web_inspected("", nullptr, 0);
        break;
    }
    default:
        end_seek();
        return;
    }
    if (frame_asked())
        seek_in_slices();
}

// A headless page takes no keys: its runs follow the key script alone, as on the desktop.
void take_typed() {
    if (options().headless)
        return;
    follow_view();
    if (frame_asked())
        seek_in_slices();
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
            if (const view_key view = view_key_named(code); view != view_key::other) {
                if ((modifiers & 4) == 0)
                    view_key_down(view);
                continue;
            }
            if (osd_time_key(time_key_named(code), (modifiers & 4) != 0, emscripten_get_now())) {
                if (frame_asked())
                    seek_in_slices();
                continue;
            }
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

// A frame shown while seeking ends a slice: true when the next slice is asked for, so the run
// goes on unseen; false when the seek is over, landed, stopped or played on from there.
bool seek_goes_on(long frame) {
    seek.frames_per_ms =
        (frame - seek.slice_from) / std::max(1.0, emscripten_get_now() - seek.slice_start);
    if (frame >= seek.target) {
        end_seek();
        return false;
    }
    if (!options().headless) {
        web_seeking(seek.target, double(frame - seek.from) / double(seek.target - seek.from));
        web_yield();
        take_typed();
        if (seek.target == 0 || !time_controls_paused()) {
            end_seek();
            return false;
        }
        if (!time_controls_holding())
            return true; // another seek, already under way
    }
    next_slice(frame);
    return true;
}

// Every scene begins with a mode set, so the page counts scenes by them. The first one comes
// before any frame: --pause-at's frame is reached in slices from there.
void mode_set() {
    if (!powered_on) {
        powered_on = true;
        if (!options().headless)
            follow_view();
        if (options().pause_at > 1)
            seek_in_slices();
    }
    web_mode_set();
    draw();
}

void console(const char *text) {
    web_console(text);
}

void frame_shown(long frame) {
    web_frame_count(frame);
    if (options().headless) {
        if (seek.target != 0)
            seek_goes_on(frame);
        run_on();
        return;
    }
    time_controls_frame(frame);
    report_time();
    draw_frame();
    if (const inspection answer = inspect_answer(); !answer.record.empty()) {
        const std::vector<std::uint8_t> column = inspect_answer_column();
        web_inspected(answer.record.c_str(), column.data(), static_cast<int>(column.size()));
        inspect_pending = false;
    }
    if (seek.target != 0 && seek_goes_on(frame))
        return;
    // The seek ended elsewhere (stopped, played on, another frame asked for): no record comes.
    if (inspect_pending) {
        inspect_pending = false;
        web_inspected("", nullptr, 0);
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
    web_sleep(milliseconds);
    take_typed();
}

// Memory runs out (a run may keep much on its way to a far frame): one line, and the run ends.
void out_of_memory() {
    std::fprintf(stderr, "vuelo: the page ran out of memory at frame %ld\n",
                 machine.frames_presented + 1);
    std::exit(1);
}

void frame_passed(long) {}

const host web_page = {mode_set, console, frame_shown, frame_passed, wait_key, delay, true};
const host web_page_headless = {mode_set, console, frame_shown, frame_passed,
                                wait_key, delay,   false};

} // namespace

// The on-screen display over the page's canvas of `width` x `height` pixels, handed to the page
// (web_osd) as ints: the number of boxes, then for each its backing (x, y, w, h), its opacity in
// thousandths, the number of its ink runs and each run (x, y, w, h). Its words go with it, a line
// each: the status line when it shows, then the messages. `recording_ms`: how long the page's
// recording has run, or -1 for none.
extern "C" EMSCRIPTEN_KEEPALIVE void vuelo_osd(int width, int height, double recording_ms) {
    const double now = emscripten_get_now();
    char said[512];
    while (web_said(said, sizeof said))
        osd_say(said, now);
    // The page records as the canvas shows, in real time: its length in refresh-rate frames.
    const long recorded =
        recording_ms >= 0 ? static_cast<long>(recording_ms * refresh_rate / 1000) : -1;
    const std::string status = run_status(machine.scenes_begun, machine.shading_mode, recorded,
                                          run_hd_screen() != nullptr);
    const std::vector<osd_message> messages = osd_messages(now);
    std::vector<std::string> status_lines;
    if (osd_status_shown())
        status_lines.push_back(status);
    std::vector<int> boxes{0};
    for (const osd_box &box :
         layout_osd({0, 0, width, height}, osd_scale(width, height), status_lines, messages)) {
        ++boxes[0];
        boxes.insert(boxes.end(),
                     {box.back.x, box.back.y, box.back.w, box.back.h,
                      static_cast<int>(box.opacity * 1000), static_cast<int>(box.ink.size())});
        for (const osd_rect &run : box.ink)
            boxes.insert(boxes.end(), {run.x, run.y, run.w, run.h});
    }
    std::string text; // what shows, a line each
    for (const std::string &line : status_lines)
        text += line + "\n";
    for (const osd_message &message : messages)
        text += message.text + "\n";
    web_osd(boxes.data(), static_cast<int>(boxes.size()), text.c_str());
}

// The hd picture of the frame shown in its colours, RGBA as the canvas takes them, its width a
// row, for the page to paint once a refresh (converted here, as the page's own loop would take
// longer); null unless there is one of `width` x `height`.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t *vuelo_hd_rgba(int width, int height) {
    if (hd_shown_view.width != width || hd_shown_view.height != height || width == 0)
        return nullptr;
    hd_rgba.resize(hd_shown.size());
    std::transform(hd_shown.begin(), hd_shown.end(), hd_rgba.begin(),
                   [](std::uint8_t index) { return hd_colours[index]; });
    return hd_rgba.data();
}

// The key log as a --keys script, for the page's Share link.
extern "C" EMSCRIPTEN_KEEPALIVE const char *vuelo_key_log() {
    static std::string script;
    script = key_log_script();
    return script.c_str();
}

const host &chosen_host_power_on() {
    std::set_new_handler(out_of_memory);
    batch_start = emscripten_get_now();
    time_controls_start();
    // However the run ends, the page keeps its last frame.
    std::atexit(draw);
    return options().headless ? web_page_headless : web_page;
}

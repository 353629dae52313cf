#include "pc/pc.h"

#include "command_line/options.h"
#include "pc/console_line.h"
#include "pc/dos_keyboard.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/pixel_sources.h"
#include "pc/timedemo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <unistd.h>

machine_state machine;

namespace {

void nothing() {}
void no_console(const char *) {}
void no_frame(long) {}
void no_delay(unsigned) {}

bool nobody_answers() {
    return false;
}
bool always(long) {
    return true;
}
bool never(long) {
    return false;
}
void no_key(std::uint8_t) {}

// Thrown from the end of a frame through the program, when the host went back in the run.
struct switched_off {};

const study unstudied = {always, never, never, no_frame, no_frame, never, no_key, nothing};
const host *shown_by = &unshown;
const study *studied = &unstudied;
std::set<std::uint8_t *> blocks; // allocated and not yet released

// Frame `frame` is seen by someone: the host shows it, or it is saved, recorded or inspected.
bool seen(long frame) {
    return !studied->hidden(frame) || studied->inspected(frame) ||
           (shown_by->recorded && shown_by->recorded(frame)) ||
           (studied->first_time(frame) && frame_listed(options().dumps, frame));
}

// Text comes again when the run goes back; it is printed only the first time.
bool printed_before() {
    return !studied->first_time(machine.frames_presented + 1);
}

// The PC switched off and on again, the program not yet started: as at power-on.
void reset_machine() {
    for (std::uint8_t *block : blocks)
        std::free(block);
    blocks.clear();
    std::memset(&machine.video_memory, 0, sizeof machine.video_memory);
    std::memset(&machine.dac, 0, sizeof machine.dac);
    machine.keyboard.clear();
    machine.frames_presented = 0;
    machine.scenes_begun = 0;
    machine.shading_mode = 0;
}

} // namespace

const host unshown = {nothing, no_console, no_frame, no_frame, nobody_answers, no_delay, false};

void pc_connect(const host &shown, const study &study) {
    // As new, whatever a program run before in this process left (the fuzz targets run many).
    reset_machine();
    shown_by = &shown;
    studied = &study;
    if (options().timedemo)
        timedemo_start();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    studied->keys_due(0);
}

void pc_run(void (*program)()) {
    for (;;) {
        try {
            program();
            return;
        } catch (const switched_off &) {
            studied->restarted();
            reset_machine();
            studied->keys_due(0);
        }
    }
}

bool pc_frame_unseen() {
    return !seen(machine.frames_presented + 1);
}

// A headless run has no time controls.
bool pc_may_go_back() {
    return !options().headless;
}

int pc_drawing_threads() {
    return options().jobs;
}

std::uint8_t *pc_allocate(std::size_t size) {
    auto *block = static_cast<std::uint8_t *>(std::calloc(size, 1));
    if (block)
        blocks.insert(block);
    return block;
}

void pc_release(std::uint8_t *block) {
    blocks.erase(block);
    std::free(block);
}

void pc_clear_text_screen() {
    if (!printed_before() && isatty(STDOUT_FILENO))
        std::fputs("\033[H\033[2J", stdout);
}

void pc_write_console(const char *text) {
    if (printed_before())
        return;
    std::fputs(text, stdout);
    console_line_written(text);
    shown_by->console(text);
}

bool pc_key_waiting() {
    end_if_interrupted();
    if (!machine.keyboard.empty() && machine.keyboard.front() == 0x03)
        std::exit(0);
    return !machine.keyboard.empty();
}

std::uint8_t pc_read_key() {
    // A signal that cut a file's opening short ends the run here, before its report is answered.
    end_if_interrupted();
    if (machine.keyboard.empty() && !shown_by->wait_key()) {
        studied->key_answered(unanswered_key);
        return unanswered_key;
    }
    const std::uint8_t key = machine.keyboard.front();
    machine.keyboard.pop_front();
    return key;
}

void pc_delay(unsigned milliseconds) {
    if (!studied->hidden(machine.frames_presented + 1))
        shown_by->delay(milliseconds);
}

void pc_set_video_mode(std::uint16_t mode) {
    if ((mode & 0xFF) != 0x13)
        return;
    std::memset(machine.video_memory, 0, sizeof machine.video_memory);
    pc_clear_pixel_sources();
    ++machine.scenes_begun;
    timedemo_scene_begins();
    // Going back, the host has set up for the mode before; passing through, it shows nothing.
    if (studied->first_time(machine.frames_presented + 1))
        shown_by->mode_set();
}

void pc_set_dac_register(std::uint8_t index, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue) {
    machine.dac[index][0] = red & 63;
    machine.dac[index][1] = green & 63;
    machine.dac[index][2] = blue & 63;
}

bool pc_frame_inspected() {
    return pc_pixel_sources() && studied->inspected(machine.frames_presented + 1);
}

void pc_shading_mode(int mode) {
    machine.shading_mode = mode;
}

std::uint8_t *pc_video_memory() {
    return machine.video_memory;
}

void pc_frame_presented() {
    const long frame = ++machine.frames_presented;
    studied->frame_presented(frame);
    shown_by->frame_shown(frame);
    timedemo_frame();
    end_if_interrupted();
    studied->keys_due(frame);
    if (frame == options().frames || (options().headless && frame == options().pause_at))
        std::exit(0);
    if (studied->frame_done(frame))
        throw switched_off{};
}

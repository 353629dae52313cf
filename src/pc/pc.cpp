#include "pc/pc.h"

#include "command_line/options.h"
#include "pc/dos_keyboard.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/key_log.h"
#include "pc/machine.h"
#include "pc/timedemo.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

machine_state machine;

namespace {

void nothing() {}
void no_console(const char *) {}
void no_frame(long) {}
void no_delay(unsigned) {}

std::uint8_t nobody_answers() {
    return unanswered_key;
}

const host *shown_by = &unshown;

} // namespace

const host unshown = {nothing, no_console, no_frame, nobody_answers, no_delay, false};

void pc_connect(const host &shown) {
    shown_by = &shown;
    if (options().timedemo)
        timedemo_start();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    key_log_start(options().keys);
    key_log_type_due(0);
}

void pc_clear_text_screen() {
    if (isatty(STDOUT_FILENO))
        std::fputs("\033[H\033[2J", stdout);
}

void pc_write_console(const char *text) {
    std::fputs(text, stdout);
    shown_by->console(text);
}

bool pc_key_waiting() {
    end_if_interrupted();
    if (!machine.keyboard.empty() && machine.keyboard.front() == 0x03)
        std::exit(0);
    return !machine.keyboard.empty();
}

std::uint8_t pc_read_key() {
    if (machine.keyboard.empty()) {
        // A key typed at the host while it waited is logged already; an answer nobody typed is not.
        const std::size_t logged = key_log_size();
        const std::uint8_t key = shown_by->wait_key();
        if (key_log_size() == logged)
            key_log_answer(key);
        return key;
    }
    const std::uint8_t key = machine.keyboard.front();
    machine.keyboard.pop_front();
    return key;
}

void pc_delay(unsigned milliseconds) {
    shown_by->delay(milliseconds);
}

void pc_set_video_mode(std::uint16_t mode) {
    if ((mode & 0xFF) != 0x13)
        return;
    std::memset(machine.video_memory, 0, sizeof machine.video_memory);
    timedemo_scene_begins();
    shown_by->mode_set();
}

void pc_set_dac_register(std::uint8_t index, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue) {
    machine.dac[index][0] = red & 63;
    machine.dac[index][1] = green & 63;
    machine.dac[index][2] = blue & 63;
}

std::uint8_t *pc_video_memory() {
    return machine.video_memory;
}

void pc_frame_presented() {
    const long frame = ++machine.frames_presented;
    shown_by->frame_shown(frame);
    timedemo_frame();
    end_if_interrupted();
    key_log_type_due(frame);
    if (frame == options().frames)
        std::exit(0);
}

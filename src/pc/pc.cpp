#include "pc/pc.h"

#include "capture/capture.h"
#include "command_line/options.h"
#include "pc/console_line.h"
#include "pc/host.h"
#include "pc/interrupts.h"
#include "pc/machine.h"
#include "pc/timedemo.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

machine_state machine;

namespace {

pc_options options;
const host *shown_by = &headless_host; // the host chosen at power-on
std::size_t next_scripted_key;
std::chrono::steady_clock::time_point powered_on;

void type_scripted_keys(long frame) {
    while (next_scripted_key < options.keys.size() &&
           options.keys[next_scripted_key].frame <= frame)
        machine.keyboard.push_back(options.keys[next_scripted_key++].byte);
}

// When a frame is shown: as it happens on a host that shows frames in real time, otherwise on the
// schedule of --fps (the mode's refresh rate unless a rate is given), however fast the frames are
// computed.
long long frame_time_us(long frame) {
    if (shown_by->real_time)
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - powered_on)
            .count();
    const int fps = options.fps > 0 ? options.fps : refresh_rate;
    return (frame - 1) * 1000000LL / fps;
}

} // namespace

void pc_power_on(int argc, char **argv) {
    options = parse_options(argc, argv);
    powered_on = std::chrono::steady_clock::now();
    catch_interrupts();
#ifdef __EMSCRIPTEN__
    // The page shows every run; headless there only makes its time virtual.
    shown_by = &web_power_on(options);
#else
    shown_by = options.headless ? &headless_power_on(options) : &window_power_on(options);
#endif
    if (!options.data_dir.empty() && chdir(options.data_dir.c_str()) != 0) {
        std::fprintf(stderr, "vuelo: cannot enter data directory '%s'\n", options.data_dir.c_str());
        std::exit(2);
    }
    captures_start(options);
    if (options.timedemo)
        timedemo_start();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    type_scripted_keys(0);
}

void pc_clear_text_screen() {
    if (isatty(STDOUT_FILENO))
        std::fputs("\033[H\033[2J", stdout);
}

void pc_write_console(const char *text) {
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
    if (machine.keyboard.empty())
        return shown_by->wait_key();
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
    captures_dump(frame);
    shown_by->frame_shown(frame);
    captures_record(frame_time_us(frame));
    timedemo_frame();
    end_if_interrupted();
    type_scripted_keys(frame);
    if (frame == options.frames)
        std::exit(0);
}

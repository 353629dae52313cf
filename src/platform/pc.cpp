/*
 * Holds the PC's state and answers the program's calls on it with no window. pc_power_on comes
 * first, since it loads the options and types the keys for frame 0. After that each presented
 * frame is counted, saved if listed, and followed by the keys now due, which the two key calls
 * take from the front of the queue.
 */
#include "pc.h"

#include "host.h"
#include "machine.h"
#include "options.h"
#include "output_file.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

machine_state machine;

namespace {

pc_options options;
std::size_t next_scripted_key;

void type_scripted_keys(long frame) {
    // The index only moves forward, so each key is typed once: with keys at 0, 3 and 3, frame 3
    // types the last two.
    while (next_scripted_key < options.keys.size() &&
           options.keys[next_scripted_key].frame <= frame)
        machine.keyboard.push_back(options.keys[next_scripted_key++].byte);
}

void save_frame(long frame) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld", frame);
    const std::string base = options.dump_dir + name;
    write_indexed_png(base + ".png", machine.video_memory, machine.dac);
    if (options.dump_raw) {
        write_bytes(base + ".vga", machine.video_memory, sizeof machine.video_memory);
        write_bytes(base + ".dac", machine.dac, sizeof machine.dac);
    }
}

} // namespace

void pc_power_on(int argc, char **argv) {
    options = parse_options(argc, argv);
    if (!options.data_dir.empty() && chdir(options.data_dir.c_str()) != 0) {
        std::fprintf(stderr, "vuelo: cannot enter data directory '%s'\n",
                     options.data_dir.c_str());
        std::exit(2);
    }
    // setvbuf has to come before the first output on the stream.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    type_scripted_keys(0);
}

void pc_clear_text_screen() {
    if (isatty(STDOUT_FILENO))
        std::fputs("\033[H\033[2J", stdout);
}

void pc_write_console(const char *text) { std::fputs(text, stdout); }

bool pc_key_waiting() {
    // Only the front byte is tested, so a Ctrl-C behind another key takes effect once that key has
    // been read.
    if (!machine.keyboard.empty() && machine.keyboard.front() == 0x03)
        std::exit(0);
    return !machine.keyboard.empty();
}

std::uint8_t pc_read_key() {
    if (machine.keyboard.empty())
        return headless_wait_key();
    const std::uint8_t key = machine.keyboard.front();
    machine.keyboard.pop_front();
    return key;
}

void pc_delay(unsigned) {}

void pc_set_video_mode(std::uint16_t mode) {
    // Only the low byte is compared; other modes leave video memory as it was.
    if ((mode & 0xFF) == 0x13)
        std::memset(machine.video_memory, 0, sizeof machine.video_memory);
}

void pc_set_dac_register(std::uint8_t index, std::uint8_t red, std::uint8_t green,
                         std::uint8_t blue) {
    // The mask wraps instead of clamping: 63 stays 63, but 64 becomes 0.
    machine.dac[index][0] = red & 63;
    machine.dac[index][1] = green & 63;
    machine.dac[index][2] = blue & 63;
}

std::uint8_t *pc_video_memory() { return machine.video_memory; }

void pc_frame_presented() {
    const long frame = ++machine.frames_presented;
    if (frame_listed(options.dumps, frame))
        save_frame(frame);
    headless_frame_shown();
    type_scripted_keys(frame);
    // Tested last, so the final frame is already saved; a limit of 0 matches no frame, as the
    // first is 1.
    if (frame == options.frames)
        std::exit(0);
}

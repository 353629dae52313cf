/*
 * Saves the listed frames as files and passes frames to the GIF recorder when a recording path is
 * set. captures_start copies the options first, since both later calls read that copy.
 */
#include "captures.h"

#include "gif_recorder.h"
#include "machine.h"
#include "output_file.h"

#include <cstdio>

namespace {

pc_options settings;

void save_frame(long frame) {
    char name[32];
    // Frame 42 becomes "/frame-000042"; the slash joins it to the directory.
    std::snprintf(name, sizeof name, "/frame-%06ld", frame);
    const std::string base = settings.dump_dir + name;
    write_indexed_png(base + ".png", machine.video_memory, machine.dac);
    if (settings.dump_raw) {
        write_bytes(base + ".vga", machine.video_memory, sizeof machine.video_memory);
        write_bytes(base + ".dac", machine.dac, sizeof machine.dac);
    }
}

} // namespace

void captures_start(const pc_options &options) {
    settings = options;
    if (!settings.record.empty())
        gif_start(settings.record);
}

void captures_dump(long frame) {
    if (frame_listed(settings.dumps, frame))
        save_frame(frame);
}

void captures_record(long long time_us) {
    if (!settings.record.empty())
        gif_frame(time_us, machine.video_memory, machine.dac);
}

#include "capture/capture.h"

#include "capture/frame_dumps.h"
#include "capture/output_file.h"
#include "capture/output_jobs.h"
#include "capture/recording.h"
#include "capture/side_files.h"
#include "command_line/options.h"
#include "pc/machine.h"
#include "view/hd_screen.h"

#include <cstdio>
#include <cstdlib>

void captures_check() {
    if (!options().record.empty()) {
        std::string error = recording_format_error(options().record);
        if (error.empty())
            error = output_target_error(options().record);
        if (!error.empty()) {
            std::fprintf(stderr, "vuelo: %s\n", error.c_str());
            std::exit(2);
        }
    }
    // Before the host starts, as exit handlers run last registered first: the side files are
    // then written after the host's own endings (the progress line's, the window's), last of all.
    side_files_start();
}

void captures_start() {
    output_jobs_start(options().jobs);
    if (options().hd)
        start_hd_screen(options().hd_width, options().hd_height, options().jobs);
    if (!options().record.empty())
        recording_start();
}

void captures_dump(long frame) {
    if (frame_listed(options().dumps, frame))
        dump_frame(options().dump_dir, options().dump_raw, frame, machine.video_memory, machine.dac,
                   run_hd_screen());
}

void captures_record(long long time_us) {
    if (!options().record.empty()) {
        const hd_screen *hd = run_hd_screen();
        record_frame(time_us, hd ? hd->pixels.data() : machine.video_memory, machine.dac);
    }
}

std::string captures_progress() {
    return recording_progress();
}

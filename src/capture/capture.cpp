#include "capture/capture.h"

#include "capture/capture_folder.h"
#include "capture/frame_dumps.h"
#include "capture/output_checks.h"
#include "capture/output_jobs.h"
#include "capture/recording.h"
#include "capture/side_files.h"
#include "command_line/options.h"
#include "command_line/quoted.h"
#include "pc/machine.h"
#include "view/hd_screen.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

namespace {

// The last frame given to the captures: when it was shown, and when that was on this clock, so
// that on a host showing frames in real time a recording started or stopped later does so at the
// real time it was asked for; otherwise time goes on with the frames alone.
bool real_time;
long long shown_us;
std::chrono::steady_clock::time_point shown_at;

long long now_us() {
    if (!real_time)
        return shown_us;
    const auto since = std::chrono::steady_clock::now() - shown_at;
    return shown_us + std::chrono::duration_cast<std::chrono::microseconds>(since).count();
}

void record_shown(long frame, long long time_us) {
    record_frame(frame, time_us, machine.dac);
}

void stop_recording() {
    recording_stop(now_us());
}

// The outputs' one exit handler: the side files first, as they are small and a second signal may
// come while a long recording is finished; then each output completes its file, every job is
// written and the threads are gone. A file lost on the way gives status 2, each said in one line.
void end_outputs() {
    static bool ended = false;
    if (ended)
        return;
    ended = true;
    bool lost = !side_files_write();
    if (const std::string failure = output_jobs_finish(); !failure.empty()) {
        std::fprintf(stderr, "vuelo: %s\n", failure.c_str());
        lost = true;
    }
    if (lost) {
        // exit() is under way and may not be called again.
        std::fflush(nullptr);
        std::_Exit(2);
    }
}

// However the program ends, the recording that runs then ends too: registered with each
// recording, as the program may be switched on again in one process, and a no-op but once.
bool start_recording(const recording_target &target) {
    output_jobs_at_exit(stop_recording);
    if (!recording_start(target))
        return false;
    // A recording started at run time may have loaded the video module just now, whose objects
    // exit() destroys before the handlers registered earlier run: the outputs end before them.
    if (target.run_time)
        std::atexit(end_outputs);
    return true;
}

} // namespace

void captures_check() {
    std::string error;
    if (!options().record.empty())
        error = recording_format_error(options().record);
    else if (options().record_look)
        error = "--record-look draws the .mp4 that --record names, and this run records none";
    if (error.empty())
        error = outputs_error();
    if (error.empty())
        error = side_files_open();
    if (!error.empty()) {
        std::fprintf(stderr, "vuelo: %s\n", error.c_str());
        std::exit(2);
    }
    // A file that grows past RLIMIT_FSIZE then fails to be written, as on a full disk, and is
    // reported so, instead of the signal ending the program with nothing said.
    std::signal(SIGXFSZ, SIG_IGN);
    // Exit handlers run last registered first: the outputs end after the host's own endings (the
    // progress line's, the window's), last of all, and after the video module's objects, which
    // its check opened, are made. Once a process, however often the program is switched on in it.
    static const bool ending = std::atexit(end_outputs) == 0;
    (void)ending;
}

void captures_start(bool frames_in_real_time) {
    real_time = frames_in_real_time;
    output_jobs_start(options().jobs);
    if (options().hd)
        start_hd_screen(options().hd_width, options().hd_height, options().jobs);
    if (!options().record.empty())
        start_recording({options().record});
}

void captures_dump(long frame) {
    if (frame_listed(options().dumps, frame))
        dump_frame(options().dump_dir, options().dump_raw, frame, machine.video_memory, machine.dac,
                   run_hd_screen());
}

void captures_record(long frame, long long time_us) {
    shown_us = time_us;
    shown_at = std::chrono::steady_clock::now();
    record_shown(frame, time_us);
}

bool captures_recorded(long frame) {
    return recording_takes(frame);
}

void captures_record_key(long frame) {
    if (recording_frames() >= 0) {
        stop_recording();
        return;
    }
    std::string error;
    const std::string dir = capture_folder(capture_kind::recording, error);
    if (!error.empty()) {
        recording_say(error);
        return;
    }
    const std::string name = free_capture_name(dir, frame, run_time_extension());
    if (!start_recording({path_in(dir, name), true, frame}))
        return;
    recording_say("recording to " + printable(name) + " in " + printable(home_short(dir)));
    record_shown(frame, now_us());
}

long captures_recorded_frames() {
    return recording_frames();
}

std::vector<std::string> captures_recording_news() {
    return recording_news();
}

std::string captures_progress() {
    return recording_progress();
}

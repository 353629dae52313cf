#include "capture/recording_file.h"

#include "capture/output_jobs.h"
#include "capture/recording.h"
#include "command_line/quoted.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

void report_recording(const std::string &path, long frames, double seconds, long long size) {
    char amount[32];
    if (size < 1000000)
        std::snprintf(amount, sizeof amount, "%.0f kB", size / 1e3);
    else
        std::snprintf(amount, sizeof amount, "%.1f MB", size / 1e6);
    // On a terminal the progress line is still there to be replaced.
    std::fprintf(stderr, "%svuelo: recorded %s: %ld frames, %.2f s, %s%s\n",
                 isatty(STDERR_FILENO) ? "\r\033[K" : "", in_quotes(path).c_str(), frames, seconds,
                 amount, recording_look_note().c_str());
}

} // namespace

void recording_open(recording_file &file, const std::string &path) {
    if (auto message = open_output_file(path, file.output); !message.empty())
        recording_start_failed(file, message);
}

void recording_start_failed(recording_file &file, const std::string &message) {
    std::fprintf(stderr, "vuelo: %s\n", message.c_str());
    discard_output_file(file.output);
    std::exit(2);
}

void recording_failed(recording_file &file, const std::string &message) {
    if (file.failed)
        return;
    file.failed = true;
    output_jobs_failed(message);
}

void recording_end(recording_file &file, long frames, double seconds) {
    output_file &output = file.output;
    if (file.failed) {
        discard_output_file(output);
    } else if (frames > 0) {
        const long long size = output_size(output);
        if (auto message = close_output_file(output); !message.empty())
            output_jobs_failed(message);
        else
            report_recording(output.path, frames, seconds, size);
    } else {
        discard_output_file(output);
        std::fprintf(stderr, "vuelo: no frame was shown, so %s was not written\n",
                     in_quotes(output.path).c_str());
    }
}

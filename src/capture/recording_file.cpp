/*
 * Carries a recorder's file from its opening to its final name or its removal. recording_open
 * comes first; recording_failed may then mark the file, and recording_end looks at that mark
 * before it decides what is kept. Failures part by `run_time`: a run-time recording says its line
 * and the program goes on, the other kind ends through exit or output_jobs_failed. The news is
 * shared under a mutex, and the lost flag is atomic.
 */
#include "capture/recording_file.h"

#include "capture/capture_folder.h"
#include "capture/output_jobs.h"
#include "capture/recording.h"
#include "command_line/quoted.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unistd.h>

namespace {

std::mutex news_lock;
std::vector<std::string> news;
std::atomic<bool> lost{false};

void add_news(const std::string &line) {
    const std::lock_guard<std::mutex> held(news_lock);
    news.push_back(line);
}

std::string file_name(const std::string &path) {
    return printable(path.substr(path.rfind('/') + 1));
}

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
    add_news("saved " + file_name(path));
}

// A run-time recording gets the first name of its frame that is free now, as a screenshot does.
void place_run_time(recording_file &file) {
    const std::string &started = file.output.path;
    // The name found free at the start may be taken by now, so only its folder and extension are
    // used again and place_capture chooses the name.
    const std::string dir = started.substr(0, started.rfind('/'));
    const std::string extension = started.substr(started.rfind('.') + 1);
    std::string error;
    const std::string path = place_capture(file.output, dir, file.first_frame, extension, error);
    discard_output_file(file.output);
    recording_say(error.empty() ? "saved " + file_name(path) : error);
}

} // namespace

void recording_open(recording_file &file, const recording_target &target) {
    file.run_time = target.run_time;
    file.first_frame = target.first_frame;
    file.failed = false;
    // Left set by an earlier run-time recording, this would make running() in recording.cpp stop
    // the new one at its first frame.
    lost = false;
    if (auto message = open_output_file(target.path, file.output); !message.empty())
        recording_start_failed(file, message);
}

void recording_start_failed(recording_file &file, const std::string &message) {
    discard_output_file(file.output);
    if (file.run_time) {
        recording_say(message);
        throw recording_refused{};
    }
    std::fprintf(stderr, "vuelo: %s\n", message.c_str());
    std::exit(2);
}

void recording_failed(recording_file &file, const std::string &message) {
    // The exchange lets only the first failure past, so writes that fail after it add no second
    // message.
    if (file.failed.exchange(true))
        return;
    if (!file.run_time) {
        output_jobs_failed(message);
        return;
    }
    recording_say(message);
    // Set after the line is said, so that the news holds the reason before record_frame can see
    // the loss and end the recording.
    lost = true;
}

bool recording_lost() {
    return lost;
}

void recording_end(recording_file &file, long frames, double seconds) {
    output_file &output = file.output;
    if (file.failed) {
        discard_output_file(output);
    } else if (frames > 0 && file.run_time) {
        place_run_time(file);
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

void recording_say(const std::string &line) {
    std::fprintf(stderr, "vuelo: %s\n", line.c_str());
    add_news(line);
}

std::vector<std::string> recording_news() {
    std::vector<std::string> said;
    const std::lock_guard<std::mutex> held(news_lock);
    // Swapping with an empty list takes the lines and clears them under one lock, so none is lost
    // or given twice.
    said.swap(news);
    return said;
}

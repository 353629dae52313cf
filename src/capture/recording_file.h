// The file a recorder (GIF or video) writes, from its opening to the line that ends it: one way
// for both to fail and to finish. The video module calls these back in the program.
//
// A recording --record asks for is the run's: a failure ends the run with status 2. One started
// at run time (the window's key) is the user's of the moment: a failure is said in one line, on
// standard error and in recording_news(), the file is left out, and the run goes on.
#pragma once

#include "capture/output_file.h"

#include <atomic>
#include <string>
#include <vector>

// Where a recording goes: --record's path, or at run time the name in the capture folder that
// was free when it started, which the frame it starts with gives (capture_folder.h).
struct recording_target {
    std::string path;
    bool run_time = false;
    long first_frame = 0; // at run time
};

struct recording_file {
    output_file output;
    bool run_time = false; // as its target
    long first_frame = 0;
    std::atomic<bool> failed{false}; // a failure was reported, so the file is left out at the end
};

// Thrown by recording_start_failed for a run-time recording, once its failure is said.
struct recording_refused {};

// Opens the file for `target` (anew: a recorder's file serves each of its recordings in turn), or
// fails as recording_start_failed does.
void recording_open(recording_file &file, const recording_target &target);
// Before the first frame: one line on standard error and nothing left behind; then status 2, or
// for a run-time recording, recording_refused.
[[noreturn]] void recording_start_failed(recording_file &file, const std::string &message);
// While the frames are written, in the output jobs' writes: the first failure is the one reported
// (output_jobs_failed, or for a run-time recording at once), and the file is left out at its end.
void recording_failed(recording_file &file, const std::string &message);
// A run-time recording has failed since it started; it ends at the next frame.
bool recording_lost();
// Once the recorder has put all it holds into the file: a failed file is left out, and so is the
// file of a run that showed no frame, with a line that says so; otherwise the file gets its name
// and one line on standard error names it with its `frames`, `seconds` and size, and says when
// the window's look is not in it (or, if the disk refused a part of it, that is reported instead).
// A run-time recording takes the first free name of its frame and says "saved" and that name.
void recording_end(recording_file &file, long frames, double seconds);

// Says `line` on standard error and in recording_news() (any thread).
void recording_say(const std::string &line);
// The lines about recordings (started, saved, failed) said since the last call, the oldest first.
std::vector<std::string> recording_news();

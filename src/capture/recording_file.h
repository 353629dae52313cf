// The file a recorder (GIF or video) writes, from its opening to the line that ends it: one way
// for both to fail and to finish. The video module calls these back in the program.
#pragma once

#include "capture/output_file.h"

#include <string>

struct recording_file {
    output_file output;
    bool failed = false; // a failure was reported, so the file is left out at the end
};

// Opens the file for `path`, or ends the program as recording_start_failed does.
void recording_open(recording_file &file, const std::string &path);
// Before the first frame: one line on standard error, nothing left behind, and status 2.
[[noreturn]] void recording_start_failed(recording_file &file, const std::string &message);
// While the frames are written, in the output jobs' writes: the first failure is the one reported
// (output_jobs_failed), and the file is left out at its end.
void recording_failed(recording_file &file, const std::string &message);
// Once the recorder has put all it holds into the file: a failed file is left out, and so is the
// file of a run that showed no frame, with a line that says so; otherwise the file gets its name
// and one line on standard error names it with its `frames`, `seconds` and size, and says when
// the window's look is not in it (or, if the disk refused a part of it, that is reported instead).
void recording_end(recording_file &file, long frames, double seconds);

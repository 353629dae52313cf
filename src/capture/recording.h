// Recordings: the run as an animated GIF (.gif) in the window's shape or, in a build with video,
// as H.264 scaled up to the window's size (.mp4) or lossless at 320 x 200 (.mkv); in the hd view,
// each of them of its pictures at --size, --record-fps a second. One at a time: --record's from
// the start, or at run time one from the frame shown until it is stopped. Each file appears
// complete when it ends, however the program ends, or not at all when it cannot be written
// (recording_file.h).
#pragma once

#include "capture/recording_file.h"

#include <cstdint>
#include <string>

// An empty string when the options ask for a recording this build can make (`path` names a
// format it records, and --record-look is given only for .mp4), otherwise why not.
std::string recording_format_error(const std::string &path);
// The format a run-time recording takes: --record's when it is given, else "mp4" in a build
// with video (its module there), else "gif".
std::string run_time_extension();

// Starts recording into `target`: false when a run-time recording could not start (said so, with
// nothing left behind); --record's ends the program then. The caller stops it however the
// program ends (output_jobs_at_exit).
bool recording_start(const recording_target &target);
// Frame `frame`, shown at `time_us` (microseconds from any fixed start), goes into the recording
// that runs if it comes after the last frame recorded: video memory, or in the hd view its picture
// and state taken for the moments around it (recording_moments.h), which --record-fps times on
// the demo's own clock. A run-time recording that has failed ends here.
void record_frame(long frame, long long time_us, const std::uint8_t dac[256][3]);
// A recording runs and takes frame `frame` when it comes.
bool recording_takes(long frame);
// Ends the recording that runs, if one does, its file complete, at `end_us` on the frames' clock
// (no earlier than the last frame's time): until then its last frame stayed on screen.
void recording_stop(long long end_us);
// The frames in the recording that runs, or -1 when none runs (a run-time one that has failed
// ends here, as in record_frame).
long recording_frames();
// What the progress line says of the recording, or an empty string.
std::string recording_progress();
// What the line that names the recording adds when the window's look is not in it, as when
// --look crt is given for a .gif, or for a .mp4 without --record-look; or an empty string.
std::string recording_look_note();

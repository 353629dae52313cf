// What a run leaves behind besides the screen: the frames listed with --dump-frames, the --record
// recording and the side files (--save-keys, inspect.jsonl), as this run's options ask, and the
// recordings the window's key starts and stops. Files on the desktop; the web page keeps dumped
// frames in memory instead.
#pragma once

#include <string>
#include <vector>

// Before anything runs: a --record name this build cannot record, or an output it cannot write as
// asked (output_checks.h), ends the program with status 2 and one line saying why, with nothing
// touched. Otherwise the run's side files (side_files.h) are opened, and every output is finished
// when the program ends, however it ends; one that is lost is said in one line, with status 2.
void captures_check();
// After the data directory was entered; in the hd view, starts its screen (view/hd_screen.h).
// `real_time`: the host shows frames as they come, so the time between them is real time.
void captures_start(bool real_time);
// Frame `frame` reached video memory: saved if it is listed.
void captures_dump(long frame);
// Frame `frame` reached video memory, to be shown (or passed through) at `time_us` from power-on:
// added to the recording that runs, if any, unless it has that frame already (the run went back).
void captures_record(long frame, long long time_us);
// A recording runs that takes frame `frame` when it comes.
bool captures_recorded(long frame);
// The window's recording key: stops the recording that runs, --record's or one the key started;
// otherwise starts one with the frame shown, `frame`, in the capture folder (capture_folder.h),
// named by that frame, in --record's format when given, else .mp4 where the video module is, else
// .gif, from now on in real time. Its start, end or failure is said on standard error and in
// captures_recording_news(); a failure leaves no file and the run goes on.
void captures_record_key(long frame);
// The frames in the recording that runs, or -1 when none runs.
long captures_recorded_frames();
// The lines said about recordings since the last call, the oldest first.
std::vector<std::string> captures_recording_news();
// What the desktop's progress line says of the recording, or an empty string.
std::string captures_progress();

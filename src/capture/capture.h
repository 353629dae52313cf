// What a run leaves behind besides the screen: the frames listed with --dump-frames, the --record
// recording and the side files (--save-keys, inspect.jsonl), as this run's options ask. Files on
// the desktop; the web page keeps dumped frames in memory instead.
#pragma once

#include <string>

// Before anything runs: a --record name this build cannot record, or an output it cannot write as
// asked (output_checks.h), ends the program with status 2 and one line saying why, with nothing
// touched. Otherwise the run's side files (side_files.h) are opened, and every output is finished
// when the program ends, however it ends; one that is lost is said in one line, with status 2.
void captures_check();
// After the data directory was entered; in the hd view, starts its screen (view/hd_screen.h).
void captures_start();
// Frame `frame` reached video memory: saved if it is listed.
void captures_dump(long frame);
// Frame `frame` was shown at `time_us` from power-on: added to the recording, if any.
void captures_record(long frame, long long time_us);
// What the desktop's progress line says of the recording, or an empty string.
std::string captures_progress();

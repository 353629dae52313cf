// What a run leaves behind besides the screen: the frames listed with --dump-frames and the
// --record recording. Files on the desktop; the web page keeps dumped frames in memory instead.
#pragma once

#include "command_line/options.h"

// After the data directory was entered.
void captures_start(const pc_options &options);
// Frame `frame` reached video memory: saved if it is listed.
void captures_dump(long frame);
// The frame was shown at `time_us` from power-on: added to the recording, if any.
void captures_record(long long time_us);

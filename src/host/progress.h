// One line on standard error that follows a headless run: the frame, the scene, frames a second
// and, with a known last frame, the time left. Shown only when standard error is a terminal, and
// erased when the program ends.
#pragma once

// `total` is the last frame of the run, 0 when it is not known.
void progress_start(long total);
void progress_frame(long frame);

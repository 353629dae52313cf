// Frames at a steady rate on a machine that computes them far faster, by sleeping, not spinning.
#pragma once

// `fps` 0 leaves the frames unpaced.
void pace_start(int fps);
// Sleeps until the current frame's time is up.
void pace_frame();

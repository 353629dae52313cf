// The time controls of the window and the page, keys of the host that the demo never sees: F5
// pauses and plays on; while paused, Right and Left go one frame forward and back, Page Down and
// Page Up 70 frames (one second), Home to the first frame, and no other key reaches the demo. F8
// toggles fast forward, as fast as the frames are computed, and back to the run's pace; F7 goes to
// slow motion, each frame shown twice as long, then four times, then back to the run's pace: every
// frame is still shown, the same frames, only later. Both hosts
// name a key by its UI Events code name, the window through its scancode's (key_code_name); the
// page also drives the controls from outside (pause, play, seek).
#pragma once

#include <string>
#include <string_view>

enum class time_key { pause, fast, slow, forward, back, second_forward, second_back, first, other };

// The time control of the key with UI Events code name `code` ("F5", "ArrowRight", ...); `other`
// for every other key.
time_key time_key_named(std::string_view code);

// Paused from the first frame shown when --pause-at asks for it.
void time_controls_start();
// Frame `frame` is being shown.
void time_controls_frame(long frame);
// A key pressed (`repeat`: held down): true when it is the time controls', which are F5, F7, F8
// and, while paused, every key.
bool time_controls_key(time_key key, bool repeat);
// Paused, or playing on.
void time_controls_pause(bool paused);
// Paused, going to frame `frame` (1 at the least) unless it is the one shown.
void time_controls_seek(long frame);
// Paused and holding: asks for the record of pixel (x, y) of the frame shown, which the run goes
// back to by replay to draw it again keeping sources (inspect_answer() once it is shown again).
// False when not paused, or another frame is on its way.
bool time_controls_inspect(int x, int y);
// Paused and holding: the frame shown is drawn again, by replay, as after a change of view.
void time_controls_redraw();
// The frame shown last.
long time_controls_shown();
// Paused, so typed characters reach nobody.
bool time_controls_paused();
// Paused and not yet asked for another frame: the frame shown stays.
bool time_controls_holding();
// Frames come as fast as they are computed.
bool time_controls_fast();
// How many times as long as at the run's pace each frame is shown: 1, or 2 and 4 in slow motion.
int time_controls_slowdown();
// How time goes: "fast forward", "slow motion 1/2" or "slow motion 1/4"; empty at the run's pace.
std::string time_controls_pace();
// For the status line: "frame N", then the pace and "paused" when there are, comma-separated.
std::string time_controls_status();

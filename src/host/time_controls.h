// The window's time controls, keys of the host that the demo never sees: F5 pauses and plays
// on; while paused, Right and Left go one frame forward and back, Page Down and Page Up 70 frames
// (one second), Home to the first frame, and no other key reaches the demo. F8 toggles fast
// forward, as fast as the frames are computed, and back to the run's pace.
#pragma once

#include <SDL.h>

#include <string>

// Paused from the first frame shown when --pause-at asks for it.
void time_controls_start();
// Frame `frame` is being shown.
void time_controls_frame(long frame);
// The key is the time controls': F5, F8 and, while paused, every key.
bool time_controls_key(const SDL_KeyboardEvent &event);
// Paused, so typed characters reach nobody.
bool time_controls_paused();
// Paused and not yet asked for another frame: the frame shown stays.
bool time_controls_holding();
// Frames come as fast as they are computed.
bool time_controls_fast();
// For the title: "frame N", and "paused" when it is.
std::string time_controls_status();

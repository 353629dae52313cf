// --record FILE: the run as an animated GIF (.gif) in the window's shape or, in a build with
// video, as H.264 scaled up to the window's size (.mp4) or lossless at 320 x 200 (.mkv); in the
// hd view, each of them of its pictures at --size, --record-fps a second. The file appears complete
// when the program ends, however it ends, or not at all when it cannot be written.
#pragma once

#include <cstdint>
#include <string>

// An empty string when the options ask for a recording this build can make (`path` names a
// format it records, and --record-look is given only for .mp4), otherwise why not.
std::string recording_format_error(const std::string &path);

// Starts recording into the file --record names.
void recording_start();
// Frame `frame` reached video memory and was shown at `time_us`, in microseconds from any fixed
// start: recorded, or in the hd view its picture and state taken for the moments around it
// (recording_moments.h), which --record-fps times on the demo's own clock.
void record_frame(long frame, long long time_us, const std::uint8_t dac[256][3]);
// What the progress line says of the recording, or an empty string.
std::string recording_progress();
// What the line that names the recording adds when the window's look is not in it, as when
// --look crt is given for a .gif, or for a .mp4 without --record-look; or an empty string.
std::string recording_look_note();

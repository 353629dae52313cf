// The on-screen display's state, for the window and the page alike: whether the status line shows
// (Tab), and the messages: what just happened, each shown for a few seconds and then fading, and
// the console message that waits for a key, shown until a key answers it whatever else comes.
// Times are the host's clock in milliseconds.
#pragma once

#include "host/osd_layout.h"
#include "host/time_controls.h"

#include <string>
#include <vector>

// How long a message shows whole, then how long it takes to fade away.
constexpr double osd_message_ms = 5000, osd_fade_ms = 1000;

// Shows or hides the status line (shown at first); messages show either way.
void osd_toggle_status();
bool osd_status_shown();

// Says `text` from `now` on; beyond a few messages the oldest goes first.
void osd_say(const std::string &text, double now);
// The console message `text`, shown with a request for a key until osd_answered().
void osd_hold(const std::string &text);
void osd_answered();
// A key for the time controls (time_controls_key): true when it was theirs. With the status line
// hidden, a change of pace is said from `now`, since nothing else would show it.
bool osd_time_key(time_key key, bool repeat, double now);

// The messages at `now`, the oldest first, each as opaque as its age leaves it.
std::vector<osd_message> osd_messages(double now);
// A message is still to fade, or to go from what osd_messages() last gave: the host draws again.
bool osd_changing();

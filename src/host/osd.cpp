/*
 * Keeps the timed messages in a queue, oldest first, beside one held text and the status flag.
 * Expired messages leave only when osd_messages() runs, so osd_changing() stays true until a draw
 * has been made without them.
 */
#include "host/osd.h"

#include <algorithm>
#include <deque>

namespace {

constexpr std::size_t most_messages = 3;

struct said {
    std::string text;
    double at;
};

bool status_shown = true;
std::deque<said> timed;
std::string held; // the console message, empty when none waits

bool gone(const said &message, double now) {
    return now >= message.at + osd_message_ms + osd_fade_ms;
}

} // namespace

void osd_toggle_status() {
    status_shown = !status_shown;
}

bool osd_status_shown() {
    return status_shown;
}

void osd_say(const std::string &text, double now) {
    timed.push_back({text, now});
    if (timed.size() > most_messages)
        timed.pop_front();
}

bool osd_time_key(time_key key, bool repeat, double now) {
    // Read before the key acts, so that the comparison below can tell whether the pace changed.
    const std::string pace = time_controls_pace();
    if (!time_controls_key(key, repeat))
        return false;
    if (const std::string after = time_controls_pace(); after != pace && !status_shown)
        osd_say(after.empty() ? "the run's pace" : after, now);
    return true;
}

void osd_hold(const std::string &text) {
    held = text;
}

void osd_answered() {
    held.clear();
}

std::vector<osd_message> osd_messages(double now) {
    timed.erase(std::remove_if(timed.begin(), timed.end(),
                               [now](const said &message) { return gone(message, now); }),
                timed.end());
    std::vector<osd_message> shown;
    for (const said &message : timed) {
        // Negative for the first 5000 ms, which the clamp turns into full opacity; at an age of
        // 5250 ms it is 250, giving 0.75.
        const double fading = now - message.at - osd_message_ms;
        shown.push_back({message.text, std::clamp(1.0 - fading / osd_fade_ms, 0.0, 1.0), false});
    }
    if (!held.empty())
        shown.push_back({held, 1.0, true});
    return shown;
}

// The held text doesn't count, since it never fades.
bool osd_changing() {
    return !timed.empty();
}

// What the PC asks of the host that shows it to a person. pc.cpp keeps the machine; each host, in
// a file of its own in src/host, fills one table of what it does when the PC reaches it, and the
// host side connects the PC to one table at power-on.
#pragma once

#include "pc/study.h"

struct host {
    // The program set mode 13h.
    void (*mode_set)();
    // Console text, after it went to standard output.
    void (*console)(const char *text);
    // A frame reached video memory: show it, keep the pace, take what was typed meanwhile.
    void (*frame_shown)(long frame);
    // A frame run through unseen on the way to a later one (going back, or --pause-at): the host
    // may say how far the run has got, and keep its window answering.
    void (*frame_passed)(long frame);
    // Waits until a key is in the keyboard buffer, called only when it is empty; false at once
    // when nobody will type one (the PC then answers the wait itself).
    bool (*wait_key)();
    void (*delay)(unsigned milliseconds);
    // Frames are shown as they come; otherwise time is virtual and follows --fps.
    bool real_time;
    // Whether a recording takes frame `frame` (so it is seen, even if passed through); the host
    // side sets it where it records.
    bool (*recorded)(long frame) = nullptr;
};

// What a PC no host shows, as the demo's parts under test run: frames go nowhere, a key wait with
// nothing typed is answered with Enter, and time is virtual, so delays cost nothing.
extern const host unshown;

// Shows the PC on `shown` and tells `studied` what it does from now on, once this run's options are
// parsed: switches it on with no block allocated, memory, DAC and keyboard clear and no frame
// presented, starts the timedemo if asked for, and types the keys due before the first frame.
void pc_connect(const host &shown, const study &studied);

// SIGINT and SIGTERM end the program with status 0, as Ctrl-C does on the PC; SIGHUP (the
// terminal went away) and SIGQUIT end it the same way with their usual status, 128 + the signal.
// The handler only notes the signal; the PC ends at its next keyboard test, frame or wait, through
// exit(), so the terminal is restored and every output is finished on the way out. A second
// signal before the end gives up at once: `give_up` runs (async-signal-safe) and the status is
// 128 + that signal, never 0.
#pragma once

#include <functional>

void catch_interrupts(void (*give_up)());
void end_if_interrupted();
// Runs `start` with the caught signals blocked, so that the threads it starts leave them to the
// thread that catches them, whose waits they must interrupt.
void without_interrupts(const std::function<void()> &start);

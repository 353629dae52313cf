// SIGINT and SIGTERM end the program with status 0, as Ctrl-C does on the PC. The handler only
// notes the signal; the PC ends at its next keyboard test, frame or wait, through exit(), so the
// terminal is restored and a recording is finished on the way out.
#pragma once

#include <functional>

void catch_interrupts();
void end_if_interrupted();
// Runs `start` with SIGINT and SIGTERM blocked, so that the threads it starts leave them to the
// thread that catches them, whose waits they must interrupt.
void without_interrupts(const std::function<void()> &start);

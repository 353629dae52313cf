// SIGINT and SIGTERM end the program with status 0, as Ctrl-C does on the PC. The handler only
// notes the signal; the PC ends at its next keyboard test, frame or wait, through exit(), so the
// terminal is restored and a recording is finished on the way out.
#pragma once

void catch_interrupts();
void end_if_interrupted();

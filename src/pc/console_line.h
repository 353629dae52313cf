// The demo's console text on a terminal: when it ends without a line end, the program ends the
// line on standard error as it exits, so the shell's prompt starts a line of its own. Standard
// output keeps the demo's bytes exactly.
#pragma once

// Called with each piece of console text after it went to standard output.
void console_line_written(const char *text);

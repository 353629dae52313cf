// The demo's console text on a terminal: a message that ends without a line end has its line
// ended there at once, so what follows (a prompt, the English line, the shell's prompt) starts a
// line of its own. Away from a terminal, standard output keeps the demo's bytes exactly.
#pragma once

// Called with each piece of console text after it went to standard output.
void console_line_written(const char *text);

#include "pc/console_line.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

bool line_open; // the last console text ended inside a line

void end_open_line() {
    // Only where both reach the terminal does a line end on standard error end the demo's line.
    if (line_open && isatty(STDOUT_FILENO) && isatty(STDERR_FILENO))
        std::fputc('\n', stderr);
}

} // namespace

void console_line_written(const char *text) {
    static const bool registered = std::atexit(end_open_line) == 0;
    (void)registered;
    if (const std::size_t length = std::strlen(text); length > 0)
        line_open = text[length - 1] != '\n';
}

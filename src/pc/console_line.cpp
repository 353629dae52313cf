/*
 * Looks only at the text's last character, so empty text adds no line end.
 */
#include "pc/console_line.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

void console_line_written(const char *text) {
    const std::size_t length = std::strlen(text);
    if (length > 0 && text[length - 1] != '\n' && isatty(STDOUT_FILENO))
        std::fputc('\n', stdout);
}

#include "host/terminal_key.h"

#include "pc/dos_keyboard.h"
#include "pc/interrupts.h"

#include <cstdio>
#include <termios.h>
#include <unistd.h>

std::uint8_t read_terminal_key() {
    termios saved;
    if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &saved) != 0)
        return unanswered_key;
    termios raw = saved;
    // ISIG stays on, so Ctrl-C still arrives as SIGINT and ends the program.
    raw.c_lflag &= ~(ICANON | ECHO);
    raw.c_iflag &= ~(ICRNL | INLCR | IXON);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw);
    // The demo waits without a word, as it did on DOS; a terminal says what it waits for.
    if (isatty(STDERR_FILENO))
        std::fputs("vuelo: press a key\n", stderr);
    unsigned char byte = unanswered_key;
    // A read cut short by a signal is cut short by one that ends the program.
    const ssize_t got = read(STDIN_FILENO, &byte, 1);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    end_if_interrupted();
    return got == 1 ? byte : unanswered_key;
}

/*
 * The handler and the program share one flag: the handler stores the signal, and
 * end_if_interrupted, called from ordinary code, turns it into an exit.
 */
#include "pc/interrupts.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace {

const int caught[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

volatile std::sig_atomic_t interrupted; // the first signal's number
void (*giving_up)();

void note_signal(int signal) {
    if (interrupted) {
        giving_up();
        // Unlike exit(), _exit may be called in a signal handler; a second SIGTERM gives 128 + 15
        // = 143.
        _exit(128 + signal);
    }
    interrupted = signal;
}

} // namespace

void catch_interrupts(void (*give_up)()) {
    // Set before the handler is installed, which calls it unchecked.
    giving_up = give_up;
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking terminal read returns, so the signal is seen at once.
    action.sa_flags = 0;
    for (const int signal : caught)
        sigaction(signal, &action, nullptr);
}

void end_if_interrupted() {
    if (interrupted)
        std::exit(interrupted == SIGINT || interrupted == SIGTERM ? 0 : 128 + interrupted);
}

void without_interrupts(const std::function<void()> &start) {
    sigset_t interrupts, previous;
    sigemptyset(&interrupts);
    for (const int signal : caught)
        sigaddset(&interrupts, signal);
    // A new thread inherits its creator's mask, so `start` must create its threads before
    // returning.
    pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
    start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

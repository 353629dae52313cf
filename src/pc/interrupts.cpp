#include "pc/interrupts.h"

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>

namespace {

volatile std::sig_atomic_t interrupted;

// A second signal while the first is still on its way out ends the program on the spot.
void note_signal(int) {
    if (interrupted)
        _exit(0);
    interrupted = 1;
}

} // namespace

void catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = note_signal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocking terminal read returns, so the signal is seen at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

void end_if_interrupted() {
    if (interrupted)
        std::exit(0);
}

void without_interrupts(const std::function<void()> &start) {
    sigset_t interrupts, previous;
    sigemptyset(&interrupts);
    sigaddset(&interrupts, SIGINT);
    sigaddset(&interrupts, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &interrupts, &previous);
    start();
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

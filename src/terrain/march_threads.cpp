#include "march_threads.h"

#include "pc/interrupts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool have_threads = false;
#else
constexpr bool have_threads = true;
#endif

namespace {

std::mutex lock;
std::condition_variable begun, finished;
std::vector<std::thread> helpers;
// The parts being run: each thread takes the next until none is left.
const std::function<void(int)> *work;
int parts_total, helpers_wanted, helpers_busy;
std::atomic<int> next_part;
unsigned round; // counts the calls, so that a helper takes part in each once
bool stopping;

void take_parts() {
    for (int p = next_part++; p < parts_total; p = next_part++)
        (*work)(p);
}

void help(int index) {
    unsigned seen = 0;
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        begun.wait(held, [&] { return stopping || (round != seen && index < helpers_wanted); });
        if (stopping)
            return;
        seen = round;
        held.unlock();
        take_parts();
        held.lock();
        if (--helpers_busy == 0)
            finished.notify_one();
    }
}

// Before the program's own objects are destroyed, so that no helper waits on them.
void stop_helpers() {
    {
        const std::lock_guard<std::mutex> held(lock);
        stopping = true;
    }
    begun.notify_all();
    for (auto &helper : helpers)
        helper.join();
    helpers.clear();
}

} // namespace

void run_parts(int parts, int threads, const std::function<void(int)> &part) {
    const int wanted = have_threads ? std::min(parts, threads) - 1 : 0;
    if (wanted <= 0) {
        for (int p = 0; p < parts; ++p)
            part(p);
        return;
    }
    if (static_cast<int>(helpers.size()) < wanted) {
        if (helpers.empty())
            std::atexit(stop_helpers);
        without_interrupts([&] {
            for (int i = static_cast<int>(helpers.size()); i < wanted; ++i)
                helpers.emplace_back(help, i);
        });
    }
    {
        const std::lock_guard<std::mutex> held(lock);
        work = &part;
        parts_total = parts;
        next_part = 0;
        helpers_wanted = wanted;
        helpers_busy = wanted;
        ++round;
    }
    begun.notify_all();
    take_parts();
    std::unique_lock<std::mutex> held(lock);
    finished.wait(held, [] { return helpers_busy == 0; });
}

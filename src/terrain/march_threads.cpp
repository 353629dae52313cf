#include "march_threads.h"

#include "pc/interrupts.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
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
// The parts being run: each thread takes the next until none is left. The work is set before the
// call is counted, and read by the helpers it wants after they see the call.
const std::function<void(int)> *work;
int parts_total;
std::atomic<int> next_part, helpers_busy;
// The calls counted, so that a helper takes part in each once, and beside the count the helpers
// the call wants (the first so many), one word read at once.
std::atomic<std::uint64_t> call;
constexpr int wanted_bits = 16;
int sleepers; // helpers waiting on `begun`, under `lock`
bool stopping;

void next_call(int wanted) {
    call.store(((call.load() >> wanted_bits) + 1) << wanted_bits | std::uint64_t(wanted),
               std::memory_order_release);
}

// A frame's parts take tens of microseconds, and frames come one after another: a thread that
// went to sleep would take about as long again to wake. So a helper and the caller wait this long
// looking, before they sleep.
constexpr auto look_for = std::chrono::microseconds(200);

template <typename condition> bool looked_for(const condition &met) {
    const auto until = std::chrono::steady_clock::now() + look_for;
    for (int i = 1;; ++i) {
        if (met())
            return true;
        if (i % 64 == 0) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            // A thread of the run waiting for this core goes first.
            std::this_thread::yield();
        }
#if defined(__x86_64__) || defined(__i386__)
        __builtin_ia32_pause();
#endif
    }
}

void take_parts() {
    for (int p = next_part++; p < parts_total; p = next_part++)
        (*work)(p);
}

void help(int index) {
    std::uint64_t seen = 0;
    for (;;) {
        const auto called = [&] { return call.load(std::memory_order_acquire) != seen; };
        if (!looked_for(called)) {
            std::unique_lock<std::mutex> held(lock);
            ++sleepers;
            begun.wait(held, [&] { return stopping || called(); });
            --sleepers;
            if (stopping)
                return;
        }
        seen = call.load(std::memory_order_acquire);
        if (index >= int(seen & ((1u << wanted_bits) - 1)))
            continue;
        take_parts();
        if (helpers_busy.fetch_sub(1, std::memory_order_acq_rel) == 1) {
            const std::lock_guard<std::mutex> held(lock);
            finished.notify_one();
        }
    }
}

// Before the program's own objects are destroyed, so that no helper waits on them.
void stop_helpers() {
    {
        const std::lock_guard<std::mutex> held(lock);
        stopping = true;
        next_call(0);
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
    work = &part;
    parts_total = parts;
    next_part = 0;
    helpers_busy = wanted;
    bool wake;
    {
        const std::lock_guard<std::mutex> held(lock);
        next_call(wanted);
        wake = sleepers > 0;
    }
    if (wake)
        begun.notify_all();
    take_parts();
    const auto done = [] { return helpers_busy.load(std::memory_order_acquire) == 0; };
    if (!looked_for(done)) {
        std::unique_lock<std::mutex> held(lock);
        finished.wait(held, done);
    }
}

int threads_available(int threads) {
    return have_threads ? std::max(1, threads) : 1;
}

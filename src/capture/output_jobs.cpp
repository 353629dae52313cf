#include "capture/output_jobs.h"

#include "pc/interrupts.h"

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace {

struct job {
    std::function<void(int)> encode;
    std::function<void()> write;
    bool encoded = false;
};

int workers = 1;
std::vector<std::thread> threads;
std::vector<void (*)()> finishers;

std::mutex lock;
// Each waiter has its own, so that a change wakes only the thread it concerns.
std::condition_variable job_added, job_encoded, job_written;
std::deque<job> queue; // added and not yet written, oldest first
std::size_t taken;     // jobs at the front of the queue that a worker has taken
bool writing, stopping;
// On the way out a failure is reported by the exit handler, as exit() must not be called again.
bool ending;
std::string failure;
bool failure_reported;

// Enough frames ahead to keep every worker busy while the writer catches up.
std::size_t capacity() {
    return 2 * static_cast<std::size_t>(workers) + 2;
}

void encode_jobs(int worker) {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        job_added.wait(held, [] { return stopping || taken < queue.size(); });
        if (taken == queue.size())
            return;
        // A deque keeps its elements in place as others come and go at its ends.
        job &next = queue[taken++];
        held.unlock();
        next.encode(worker);
        held.lock();
        next.encoded = true;
        job_encoded.notify_one();
    }
}

void write_jobs() {
    std::unique_lock<std::mutex> held(lock);
    for (;;) {
        job_encoded.wait(held, [] { return queue.empty() ? stopping : queue.front().encoded; });
        if (queue.empty())
            return;
        const auto write = std::move(queue.front().write);
        queue.pop_front();
        --taken;
        writing = true;
        held.unlock();
        write();
        held.lock();
        writing = false;
        job_written.notify_all();
    }
}

// The message of the first failure, once, or an empty string.
std::string unreported_failure() {
    const std::lock_guard<std::mutex> held(lock);
    if (failure.empty() || failure_reported)
        return "";
    failure_reported = true;
    return failure;
}

void end_if_failed() {
    if (ending)
        return;
    const std::string message = unreported_failure();
    if (!message.empty()) {
        std::fprintf(stderr, "vuelo: %s\n", message.c_str());
        std::exit(2);
    }
}

// The threads start with the first job, so a run with no outputs has none.
void start_threads() {
    without_interrupts([] {
        for (int worker = 0; worker < workers; ++worker)
            threads.emplace_back(encode_jobs, worker);
        threads.emplace_back(write_jobs);
    });
}

} // namespace

void output_jobs_start(int count) {
    workers = count;
}

int output_jobs_workers() {
    return workers;
}

void output_jobs_add(std::function<void(int)> encode, std::function<void()> write) {
    end_if_failed();
    if (workers == 1) {
        encode(0);
        write();
        end_if_failed();
        return;
    }
    if (threads.empty())
        start_threads();
    std::unique_lock<std::mutex> held(lock);
    job_written.wait(held, [] { return queue.size() < capacity(); });
    queue.push_back({std::move(encode), std::move(write)});
    job_added.notify_one();
}

void output_jobs_wait() {
    std::unique_lock<std::mutex> held(lock);
    job_written.wait(held, [] { return queue.empty() && !writing; });
}

std::string output_jobs_finish() {
    ending = true;
    for (auto finish = finishers.rbegin(); finish != finishers.rend(); ++finish)
        (*finish)();
    finishers.clear();
    output_jobs_wait();
    {
        const std::lock_guard<std::mutex> held(lock);
        stopping = true;
    }
    job_added.notify_all();
    job_encoded.notify_one();
    for (auto &thread : threads)
        thread.join();
    threads.clear();
    stopping = false;
    return unreported_failure();
}

void output_jobs_failed(const std::string &message) {
    const std::lock_guard<std::mutex> held(lock);
    if (failure.empty())
        failure = message;
}

bool output_jobs_have_failed() {
    const std::lock_guard<std::mutex> held(lock);
    return !failure.empty();
}

void output_jobs_at_exit(void (*finish)()) {
    finishers.push_back(finish);
}

std::shared_ptr<const shown_frame> copy_frame(const std::uint8_t *pixels,
                                              const std::uint8_t dac[256][3], int width, int height,
                                              int pitch) {
    auto frame = std::make_shared<shown_frame>();
    frame->width = width;
    frame->height = height;
    frame->pixels.resize(std::size_t(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(frame->pixels.data() + std::size_t(y) * width, pixels + std::size_t(y) * pitch,
                    width);
    std::memcpy(frame->dac, dac, sizeof frame->dac);
    return frame;
}

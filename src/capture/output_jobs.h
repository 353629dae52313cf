// Work on the frames the demo shows (dumps, recordings) done beside it on other cores, with the
// same result as on one. A job has two parts: `encode`, which may run on any worker at the same
// time as other jobs' encodes, and `write`, which runs once that encode is done, one job at a time,
// in the order the jobs were added. The demo goes on while its frames are encoded, a few frames
// ahead of the writes, and waits when the queue is full.
#pragma once

#include "pc/machine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// `workers` threads encode, and one more writes; 1 runs each job on the demo's thread as soon as
// it is added, as a program with one thread does.
void output_jobs_start(int workers);
int output_jobs_workers();
// At the program's end, however it ends: each output completes its file (output_jobs_at_exit),
// every job is written and the threads are gone. Returns the first failure not yet reported, or
// an empty string.
std::string output_jobs_finish();

// `encode` is given the number of the worker running it, 0 to workers - 1, so that each can keep
// state of its own.
void output_jobs_add(std::function<void(int worker)> encode, std::function<void()> write);
void output_jobs_wait();

// A job that fails leaves no file behind and says why here. The first failure is reported on the
// demo's thread, which then ends the program with status 2.
void output_jobs_failed(const std::string &message);
// A job has failed: the writes after it leave their files out, so that the outputs stop where
// the failure came.
bool output_jobs_have_failed();

// What an output does when the program ends, before the last jobs are waited for (such as adding
// the frame it holds and completing its file). Called in the reverse order of registration.
void output_jobs_at_exit(void (*finish)());

// A frame as it was shown, kept for the jobs: video memory, or the hd view's picture.
struct shown_frame {
    int width, height;
    std::vector<std::uint8_t> pixels; // width x height
    std::uint8_t dac[256][3];
};
// Of a picture whose rows lie `pitch` bytes apart.
std::shared_ptr<const shown_frame> copy_frame(const std::uint8_t *pixels,
                                              const std::uint8_t dac[256][3],
                                              int width = screen_width, int height = screen_height,
                                              int pitch = screen_width);

// The landscape's march on several cores: within a frame no column's march depends on another's,
// so the columns are split into parts that threads march side by side.
#pragma once

#include <functional>

// Runs part(0) ... part(parts - 1) on up to `threads` threads, the caller's among them, and
// returns when all are done. The other threads are started the first time they are needed and kept
// until the program ends, with the caught signals blocked, looking for the next call a moment
// before they sleep; where the build has no threads (the
// page), every part runs on the caller's.
void run_parts(int parts, int threads, const std::function<void(int part)> &part);
// How many threads run_parts can run `threads` parts on at once: all of them, or only the caller's
// where the build has no threads.
int threads_available(int threads);

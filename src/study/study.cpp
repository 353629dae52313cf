/*
 * Starts the key log, inspector and replay from the run's options, then returns the table of their
 * functions for the PC to call.
 */
#include "study/study.h"

#include "command_line/options.h"
#include "study/inspect.h"
#include "study/key_log.h"
#include "study/replay.h"

namespace {

// Filled by position, so the order must match the members of study.
const study run_study = {replay_first_time, replay_hidden,     inspect_wanted, inspect_frame_shown,
                         key_log_type_due,  replay_frame_done, key_log_answer, key_log_rewind};

} // namespace

const study &study_start() {
    key_log_start(options().keys);
    inspect_start();
    replay_start(options().pause_at);
    return run_study;
}

#include "capture/capture.h"

#include "capture/frame_dumps.h"
#include "capture/output_jobs.h"
#include "capture/recording.h"
#include "pc/machine.h"

namespace {

pc_options settings;

} // namespace

void captures_start(const pc_options &options) {
    settings = options;
    output_jobs_start(settings.jobs);
    if (!settings.record.empty())
        recording_start(settings);
}

void captures_dump(long frame) {
    if (frame_listed(settings.dumps, frame))
        dump_frame(settings.dump_dir, settings.dump_raw, frame, machine.video_memory, machine.dac);
}

void captures_record(long long time_us) {
    if (!settings.record.empty())
        record_frame(time_us, machine.video_memory, machine.dac);
}

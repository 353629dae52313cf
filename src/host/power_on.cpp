// Power-on: the options are read, the host chosen and the captures started; the PC is then
// connected to the chosen host's table, with each frame passing the captures on its way.
#include "host/power_on.h"

#include "capture/capture.h"
#include "capture/output_file.h"
#include "command_line/options.h"
#include "command_line/quoted.h"
#include "host/hosts.h"
#include "pc/interrupts.h"
#include "study/replay.h"
#include "study/study.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

const host *chosen;
host captured; // the chosen host, its frames saved and recorded around being shown
std::chrono::steady_clock::time_point powered_on;

// When a frame is shown: as it happens on a host that shows frames in real time, otherwise on the
// schedule of --fps (the mode's refresh rate unless a rate is given), however fast the frames are
// computed.
long long frame_time_us(long frame) {
    if (chosen->real_time)
        return std::chrono::duration_cast<std::chrono::microseconds>(
                   std::chrono::steady_clock::now() - powered_on)
            .count();
    const int fps = options().fps > 0 ? options().fps : refresh_rate;
    return (frame - 1) * 1000000LL / fps;
}

// Going back, frames come again: only the first pass over a frame is dumped, a recording takes
// each frame once, and only the frames not passed through on the way to another reach the host.
void frame_shown(long frame) {
    if (replay_first_time(frame))
        captures_dump(frame);
    captures_record(frame, frame_time_us(frame));
    if (!replay_hidden(frame))
        chosen->frame_shown(frame);
    else
        chosen->frame_passed(frame);
}

} // namespace

void pc_power_on(int argc, char **argv) {
    const pc_options &options = parse_options(argc, argv);
    captures_check();
    powered_on = std::chrono::steady_clock::now();
    catch_interrupts(remove_unfinished_outputs);
    chosen = &chosen_host_power_on();
    if (!options.data_dir.empty() && chdir(options.data_dir.c_str()) != 0) {
        std::fprintf(stderr, "vuelo: cannot enter data directory %s\n",
                     in_quotes(options.data_dir).c_str());
        std::exit(2);
    }
    captures_start(chosen->real_time);
    captured = *chosen;
    captured.frame_shown = frame_shown;
    captured.recorded = captures_recorded;
    pc_connect(captured, study_start());
}

// On the web page a dumped frame is handed to the page (window.vuelo.dumps) as the bytes the
// desktop's --dump-raw writes: video memory, then the DAC. The page keeps them in memory, so a
// run may list only so many (any link can ask for dumps). There is no file to record into; the
// page records the canvas itself.
#include "capture/capture.h"

#include "command_line/options.h"
#include "pc/machine.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

EM_JS(void, web_dump,
      (long frame, const std::uint8_t *pixels, int pixel_bytes, const std::uint8_t *dac,
       int dac_bytes),
      {
          vuelo_page.dump(frame, HEAPU8.slice(pixels, pixels + pixel_bytes),
                          HEAPU8.slice(dac, dac + dac_bytes));
      });

namespace {

constexpr long dump_bytes = frame_size + 3 * 256;
constexpr long max_dump_bytes = 256L << 20;
constexpr long max_dumps = max_dump_bytes / dump_bytes;

// How many frames the list names from 1 to `last`, each once however the ranges overlap.
long frames_listed(std::vector<frame_range> ranges, long last) {
    std::sort(ranges.begin(), ranges.end(),
              [](const frame_range &a, const frame_range &b) { return a.first < b.first; });
    long count = 0, covered = 0; // frames up to `covered` are counted
    for (const auto &range : ranges) {
        const long first = std::max(range.first, covered + 1), end = std::min(range.last, last);
        if (first <= end) {
            count += end - first + 1;
            covered = end;
        }
    }
    return count;
}

} // namespace

void captures_check() {
    if (!options().record.empty()) {
        std::fputs("vuelo: the page cannot write --record files; its Record button records the "
                   "canvas\n",
                   stderr);
        std::exit(2);
    }
    const long listed =
        frames_listed(options().dumps, options().frames > 0 ? options().frames : max_frame_number);
    if (listed > max_dumps) {
        std::fprintf(stderr,
                     "vuelo: the page keeps dumped frames in memory, at most %ld (%ld MiB); "
                     "the query dump-frames lists %ld\n",
                     max_dumps, max_dump_bytes >> 20, listed);
        std::exit(2);
    }
}

void captures_start(bool) {}

void captures_dump(long frame) {
    if (frame_listed(options().dumps, frame))
        web_dump(frame, machine.video_memory, frame_size, &machine.dac[0][0], sizeof machine.dac);
}

void captures_record(long, long long) {}

bool captures_recorded(long) {
    return false;
}

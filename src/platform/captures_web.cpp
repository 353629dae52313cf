// On the web page a dumped frame is handed to the page (window.vuelo.dumps) as the bytes the
// desktop's --dump-raw writes: video memory, then the DAC. There is no file to record into; the
// page records the canvas itself.
#include "captures.h"

#include "machine.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

EM_JS(void, web_dump, (long frame, const std::uint8_t *pixels, const std::uint8_t *dac), {
    vuelo_page.dump(frame, HEAPU8.slice(pixels, pixels + 64000), HEAPU8.slice(dac, dac + 768));
});

namespace {

std::vector<frame_range> dumps;

} // namespace

void captures_start(const pc_options &options) {
    if (!options.record.empty()) {
        std::fputs("vuelo: the page cannot write --record files; its Record button records the "
                   "canvas\n",
                   stderr);
        std::exit(2);
    }
    dumps = options.dumps;
}

void captures_dump(long frame) {
    if (frame_listed(dumps, frame))
        web_dump(frame, machine.video_memory, &machine.dac[0][0]);
}

void captures_record(long long) {}

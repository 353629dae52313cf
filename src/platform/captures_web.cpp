// On the web page a dumped frame is handed to the page (window.vuelo.dumps) as the bytes the
// desktop's --dump-raw writes: video memory, then the DAC. There is no file to record into; the
// page records the canvas itself.
#include "captures.h"

#include "machine.h"
#include "recording.h"

#include <emscripten.h>

EM_JS(void, web_dump, (long frame, const std::uint8_t *pixels, const std::uint8_t *dac), {
    vuelo_page.dump(frame, HEAPU8.slice(pixels, pixels + 64000), HEAPU8.slice(dac, dac + 768));
});

namespace {

std::vector<frame_range> dumps;

} // namespace

std::string recording_format_error(const std::string &) {
    return "the page cannot write --record files; its Record button records the canvas";
}

std::string recording_progress() {
    return "";
}

void captures_start(const pc_options &options) {
    dumps = options.dumps;
}

void captures_dump(long frame) {
    if (frame_listed(dumps, frame))
        web_dump(frame, machine.video_memory, &machine.dac[0][0]);
}

void captures_record(long long) {}

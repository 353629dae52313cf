// On the web page a dumped frame is handed to the page (window.vuelo.dumps) as the bytes the
// desktop's --dump-raw writes: video memory, then the DAC. There is no file to record into; the
// page records the canvas itself.
#include "capture/capture.h"

#include "capture/recording.h"
#include "pc/machine.h"

#include <emscripten.h>

EM_JS(void, web_dump,
      (long frame, const std::uint8_t *pixels, int pixel_bytes, const std::uint8_t *dac,
       int dac_bytes),
      {
          vuelo_page.dump(frame, HEAPU8.slice(pixels, pixels + pixel_bytes),
                          HEAPU8.slice(dac, dac + dac_bytes));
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
        web_dump(frame, machine.video_memory, frame_size, &machine.dac[0][0], sizeof machine.dac);
}

void captures_record(long long) {}

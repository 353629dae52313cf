// On the web page a dumped frame is handed to the page (window.vuelo.dumps) as the bytes the
// desktop's --dump-raw writes: video memory, then the DAC. There is no file to record into; the
// page records the canvas itself.
#include "capture/capture.h"

#include "command_line/options.h"
#include "pc/machine.h"

#include <emscripten.h>

#include <cstdio>
#include <cstdlib>

EM_JS(void, web_dump,
      (long frame, const std::uint8_t *pixels, int pixel_bytes, const std::uint8_t *dac,
       int dac_bytes),
      {
          vuelo_page.dump(frame, HEAPU8.slice(pixels, pixels + pixel_bytes),
                          HEAPU8.slice(dac, dac + dac_bytes));
      });

void captures_check() {
    if (!options().record.empty()) {
        std::fputs("vuelo: the page cannot write --record files; its Record button records the "
                   "canvas\n",
                   stderr);
        std::exit(2);
    }
}

void captures_start() {}

void captures_dump(long frame) {
    if (frame_listed(options().dumps, frame))
        web_dump(frame, machine.video_memory, frame_size, &machine.dac[0][0], sizeof machine.dac);
}

void captures_record(long long) {}

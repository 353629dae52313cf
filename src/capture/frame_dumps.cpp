#include "capture/frame_dumps.h"

#include "capture/indexed_png.h"
#include "capture/output_jobs.h"

#include <cstdio>

void dump_frame(const std::string &dir, bool raw, long frame, const std::uint8_t *pixels,
                const std::uint8_t dac[256][3], const hd_screen *hd) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld", frame);
    const auto shown =
        hd ? copy_frame(hd->pixels.data(), dac, hd->view.width, hd->view.height, hd->view.pitch)
           : copy_frame(pixels, dac);
    const auto exact = hd && raw ? copy_frame(pixels, dac) : shown;
    // The files of one frame are written one after the other, so a disk that fills up part way
    // keeps those before.
    output_jobs_add(
        [base = dir + name, raw, shown, exact](int) {
            std::string error = write_indexed_png(base + ".png", shown->pixels.data(), shown->dac,
                                                  shown->width, shown->height);
            if (error.empty() && raw)
                error = write_bytes(base + ".vga", exact->pixels.data(), exact->pixels.size());
            if (error.empty() && raw)
                error = write_bytes(base + ".dac", exact->dac, sizeof exact->dac);
            if (!error.empty())
                output_jobs_failed(error);
        },
        [] {});
}

#include "capture/frame_dumps.h"

#include "capture/indexed_png.h"
#include "capture/output_jobs.h"

#include <cstdio>

void dump_frame(const std::string &dir, bool raw, long frame, const std::uint8_t *pixels,
                const std::uint8_t dac[256][3]) {
    char name[32];
    std::snprintf(name, sizeof name, "/frame-%06ld", frame);
    // The files of one frame are written one after the other, so a disk that fills up part way
    // keeps those before.
    output_jobs_add(
        [base = dir + name, raw, shown = copy_frame(pixels, dac)](int) {
            std::string error = write_indexed_png(base + ".png", shown->pixels, shown->dac);
            if (error.empty() && raw)
                error = write_bytes(base + ".vga", shown->pixels, sizeof shown->pixels);
            if (error.empty() && raw)
                error = write_bytes(base + ".dac", shown->dac, sizeof shown->dac);
            if (!error.empty())
                output_jobs_failed(error);
        },
        [] {});
}

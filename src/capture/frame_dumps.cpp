/*
 * Saves a frame in two steps given to output_jobs_add(): the first opens and encodes the PNG, the
 * second adds the raw files and then names them all together or discards them. The steps share one
 * frame_files through a shared_ptr and use the frames that copy_frame() returned, not the caller's
 * pointers. `error` in it carries a failure from the first step to the second, which alone reports
 * it.
 */
#include "capture/frame_dumps.h"

#include "capture/indexed_png.h"
#include "capture/output_file.h"
#include "capture/output_jobs.h"

#include <cstdio>
#include <unistd.h>

namespace {

// A frame's files, written and not yet named; the first failure's message.
struct frame_files {
    output_file files[3];
    // Until place() runs, files 0 to `count` - 1 are open and still have to be named or discarded.
    int count = 0;
    std::string error;
};

void open_and_write(frame_files &frame, const std::string &path, const void *bytes,
                    std::size_t size) {
    output_file &file = frame.files[frame.count];
    if (frame.error.empty())
        frame.error = open_output_file(path, file);
    if (!frame.error.empty())
        return;
    // Counted before the write, so that a file whose write fails is still discarded with the rest.
    ++frame.count;
    write_output(file, bytes, size);
    if (file.error)
        frame.error = write_failure(path, file.error);
}

void discard(frame_files &frame, int from) {
    for (int kind = from; kind < frame.count; ++kind)
        discard_output_file(frame.files[kind]);
}

// Names the frame's files, or none of them: one that cannot be named takes those named before
// it away again (but for a directory that turned read-only between them, from which nothing can
// be taken).
void place(frame_files &frame) {
    for (int kind = 0; kind < frame.count; ++kind) {
        frame.error = close_output_file(frame.files[kind]);
        if (frame.error.empty())
            continue;
        // If file 1 of 3 fails, file 0 has its name already and is unlinked, while file 2 has none
        // yet and is discarded.
        for (int named = 0; named < kind; ++named)
            unlink(frame.files[named].path.c_str());
        discard(frame, kind + 1);
        return;
    }
}

} // namespace

std::string dump_name(long frame, const char *extension) {
    char name[40];
    std::snprintf(name, sizeof name, "frame-%06ld.%s", frame, extension);
    return name;
}

void dump_frame(const std::string &dir, bool raw, long frame, const std::uint8_t *pixels,
                const std::uint8_t dac[256][3], const hd_screen *hd) {
    auto files = std::make_shared<frame_files>();
    const auto shown =
        hd ? copy_frame(hd->pixels.data(), dac, hd->view.width, hd->view.height, hd->view.pitch)
           : copy_frame(pixels, dac);
    // The raw files hold the frame's own pixels even in the hd view; without it one copy serves
    // both.
    const auto exact = hd && raw ? copy_frame(pixels, dac) : shown;
    const auto path = [dir, frame](int kind) {
        return path_in(dir, dump_name(frame, dump_extensions[kind]));
    };
    output_jobs_add(
        [files, shown, path](int) {
            frame_files &frame = *files;
            const std::string png = path(0);
            frame.error = open_output_file(png, frame.files[0]);
            // `count` is still 0 here, so the second step's discard() finds nothing to do.
            if (!frame.error.empty())
                return;
            frame.count = 1;
            put_indexed_png(frame.files[0], shown->pixels.data(), shown->dac, {}, shown->width,
                            shown->height);
            if (frame.files[0].error)
                frame.error = write_failure(png, frame.files[0].error);
        },
        [files, exact, path, raw] {
            frame_files &frame = *files;
            // After a failure, the frames that come later are left out.
            if (output_jobs_have_failed()) {
                discard(frame, 0);
                return;
            }
            if (raw) {
                open_and_write(frame, path(1), exact->pixels.data(), exact->pixels.size());
                open_and_write(frame, path(2), exact->dac, sizeof exact->dac);
            }
            if (frame.error.empty())
                place(frame);
            else
                discard(frame, 0);
            // Reached with errors of either step and of place(); later frames then see
            // output_jobs_have_failed() and drop their files.
            if (!frame.error.empty())
                output_jobs_failed(frame.error);
        });
}

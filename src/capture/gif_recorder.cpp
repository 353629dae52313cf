#include "capture/gif_recorder.h"

#include "pc/dac_rgb.h"
#include "capture/output_file.h"
#include "capture/output_jobs.h"
#include "capture/recording.h"
#include "mode13h.h"

#include <gif_lib.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

constexpr long long shortest_delay_us = 20000;

output_file file;
GifFileType *gif; // writes the file's header and trailer
bool failed;      // the disk refused the file

// Each worker has an encoder of its own, which writes a frame's extension, image descriptor,
// colour map and image data into that frame's bytes; the images of a GIF do not depend on each
// other, so the writer only has to append them in order. Their trailers are never written.
std::vector<GifFileType *> encoders;

// The kept frame waits until the next one is kept, since its delay is the time between them.
std::shared_ptr<const shown_frame> pending;
long long pending_time_us;
int last_delay_cs = 2;
// For the line that names the file at the end.
long frames_kept;
long long length_cs;

[[noreturn]] void gif_failed(int error) {
    std::fprintf(stderr, "vuelo: cannot write GIF '%s': %s\n", file.path.c_str(),
                 GifErrorString(error));
    discard_output_file(file);
    std::exit(2);
}

void check(int result) {
    if (result != GIF_OK)
        gif_failed(gif->Error);
}

int write_to_file(GifFileType *, const GifByteType *bytes, int size) {
    write_output(file, bytes, static_cast<std::size_t>(size));
    return file.error ? 0 : size;
}

int write_to_frame(GifFileType *encoder, const GifByteType *bytes, int size) {
    auto *frame = static_cast<std::vector<GifByteType> *>(encoder->UserData);
    frame->insert(frame->end(), bytes, bytes + size);
    return size;
}

GifFileType *open_encoder(OutputFunc output) {
    int error = 0;
    GifFileType *encoder = EGifOpen(nullptr, output, &error);
    if (!encoder)
        gif_failed(error);
    return encoder;
}

// The application extension that makes browsers loop the animation for ever.
void put_loop_forever() {
    const GifByteType loop[3] = {1, 0, 0};
    check(EGifPutExtensionLeader(gif, APPLICATION_EXT_FUNC_CODE));
    check(EGifPutExtensionBlock(gif, 11, "NETSCAPE2.0"));
    check(EGifPutExtensionBlock(gif, 3, loop));
    check(EGifPutExtensionTrailer(gif));
}

bool encoded(GifFileType *encoder, const shown_frame &frame, int delay_cs) {
    GraphicsControlBlock control{DISPOSE_DO_NOT, false, delay_cs, NO_TRANSPARENT_COLOR};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    GifColorType colours[256];
    const auto dac = dac_rgb(frame.dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = {dac[i].red, dac[i].green, dac[i].blue};
    ColorMapObject *map = GifMakeMapObject(256, colours);
    // giflib reads the pixels without changing them, though its signature says otherwise.
    auto *pixels = const_cast<GifPixelType *>(frame.pixels);
    const bool done =
        map && EGifPutExtension(encoder, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
        EGifPutImageDesc(encoder, 0, 0, screen_width, screen_height, false, map) == GIF_OK &&
        EGifPutLine(encoder, pixels, frame_size) == GIF_OK;
    GifFreeMapObject(map);
    return done;
}

void put_pending(int delay_cs) {
    auto bytes = std::make_shared<std::vector<GifByteType>>();
    bytes->reserve(frame_size);
    output_jobs_add(
        [bytes, frame = pending, delay_cs](int worker) {
            GifFileType *encoder = encoders[worker];
            encoder->UserData = bytes.get();
            if (!encoded(encoder, *frame, delay_cs))
                output_jobs_failed("cannot encode a GIF frame: " +
                                   std::string(GifErrorString(encoder->Error)));
        },
        [bytes] {
            write_output(file, bytes->data(), bytes->size());
            if (file.error && !failed) {
                failed = true;
                output_jobs_failed(write_failure(file.path, file.error));
            }
        });
    last_delay_cs = delay_cs;
    ++frames_kept;
    length_cs += delay_cs;
}

long long centiseconds(long long time_us) {
    return (time_us + 5000) / 10000;
}

// The last frame has no successor to time it, so it is shown as long as the one before it. A
// run that ended before its first frame leaves no file, as a GIF needs at least one image.
void finish() {
    if (pending)
        put_pending(last_delay_cs);
    output_jobs_wait();
    for (GifFileType *encoder : encoders) {
        std::vector<GifByteType> trailer;
        encoder->UserData = &trailer;
        EGifCloseFile(encoder, nullptr);
    }
    int error = 0;
    if (EGifCloseFile(gif, &error) != GIF_OK && !failed) {
        failed = true;
        output_jobs_failed("cannot write GIF '" + file.path + "': " + GifErrorString(error));
    }
    if (failed) {
        discard_output_file(file);
    } else if (pending) {
        const long long size = output_size(file);
        if (auto message = close_output_file(file); !message.empty())
            output_jobs_failed(message);
        else
            report_recording(file.path, frames_kept, length_cs / 100.0, size);
    } else {
        discard_output_file(file);
        std::fprintf(stderr, "vuelo: no frame was shown, so '%s' was not written\n",
                     file.path.c_str());
    }
}

} // namespace

void gif_start(const std::string &path) {
    if (auto message = open_output_file(path, file); !message.empty()) {
        std::fprintf(stderr, "vuelo: %s\n", message.c_str());
        std::exit(2);
    }
    gif = open_encoder(write_to_file);
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, screen_width, screen_height, 8, 0, nullptr));
    put_loop_forever();
    for (int worker = 0; worker < output_jobs_workers(); ++worker)
        encoders.push_back(open_encoder(write_to_frame));
    output_jobs_at_exit(finish);
}

void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    if (pending) {
        if (time_us - pending_time_us < shortest_delay_us)
            return;
        put_pending(static_cast<int>(centiseconds(time_us) - centiseconds(pending_time_us)));
    }
    pending = copy_frame(pixels, dac);
    pending_time_us = time_us;
}

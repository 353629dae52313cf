#include "capture/gif_recorder.h"

#include "capture/gif_delays.h"
#include "capture/output_jobs.h"
#include "capture/recording_file.h"
#include "mode13h.h"
#include "pc/dac_rgb.h"

#include <gif_lib.h>

#include <vector>

namespace {

recording_file file;
GifFileType *gif; // writes the file's header and trailer
int frame_width, frame_height, frame_pitch;

// Each worker has an encoder of its own, which writes a frame's extension, image descriptor,
// colour map and image data into that frame's bytes; the images of a GIF do not depend on each
// other, so the writer only has to append them in order. Their trailers are never written.
std::vector<GifFileType *> encoders;

// The kept frame waits until the next one is kept, since its delay is the time between them.
std::shared_ptr<const shown_frame> pending;
gif_delays delays;
// For the line that names the file at the end.
long frames_kept;
long long length_cs;

[[noreturn]] void gif_failed(int error) {
    recording_start_failed(file,
                           "cannot write GIF '" + file.output.path + "': " + GifErrorString(error));
}

void check(int result) {
    if (result != GIF_OK)
        gif_failed(gif->Error);
}

int write_to_file(GifFileType *, const GifByteType *bytes, int size) {
    write_output(file.output, bytes, static_cast<std::size_t>(size));
    return file.output.error ? 0 : size;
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
    auto *pixels = const_cast<GifPixelType *>(frame.pixels.data());
    const bool done =
        map && EGifPutExtension(encoder, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
        EGifPutImageDesc(encoder, 0, 0, frame.width, frame.height, false, map) == GIF_OK &&
        EGifPutLine(encoder, pixels, frame.width * frame.height) == GIF_OK;
    GifFreeMapObject(map);
    return done;
}

void put_pending(int delay_cs) {
    auto bytes = std::make_shared<std::vector<GifByteType>>();
    bytes->reserve(pending->pixels.size());
    output_jobs_add(
        [bytes, frame = pending, delay_cs](int worker) {
            GifFileType *encoder = encoders[worker];
            encoder->UserData = bytes.get();
            if (!encoded(encoder, *frame, delay_cs))
                output_jobs_failed("cannot encode a GIF frame: " +
                                   std::string(GifErrorString(encoder->Error)));
        },
        [bytes] {
            write_output(file.output, bytes->data(), bytes->size());
            if (file.output.error)
                recording_failed(file, write_failure(file.output.path, file.output.error));
        });
    ++frames_kept;
    length_cs += delay_cs;
}

// A run that ended before its first frame leaves no file, as a GIF needs at least one image.
void finish() {
    if (pending)
        put_pending(gif_last_delay(delays));
    output_jobs_wait();
    for (GifFileType *encoder : encoders) {
        std::vector<GifByteType> trailer;
        encoder->UserData = &trailer;
        EGifCloseFile(encoder, nullptr);
    }
    int error = 0;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        recording_failed(file,
                         "cannot write GIF '" + file.output.path + "': " + GifErrorString(error));
    recording_end(file, frames_kept, length_cs / 100.0);
}

} // namespace

void gif_start(const std::string &path, int width, int height, int pitch) {
    frame_width = width;
    frame_height = height;
    frame_pitch = pitch;
    recording_open(file, path);
    gif = open_encoder(write_to_file);
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, width, height, 8, 0, nullptr));
    put_loop_forever();
    for (int worker = 0; worker < output_jobs_workers(); ++worker)
        encoders.push_back(open_encoder(write_to_frame));
    output_jobs_at_exit(finish);
}

void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    const gif_step step = time_gif_frame(delays, time_us);
    if (!step.kept)
        return;
    if (pending)
        put_pending(step.held_delay_cs);
    pending = copy_frame(pixels, dac, frame_width, frame_height, frame_pitch);
}

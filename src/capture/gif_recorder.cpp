#include "capture/gif_recorder.h"

#include "capture/gif_delays.h"
#include "capture/nearest_scale.h"
#include "capture/output_jobs.h"
#include "capture/recording_file.h"
#include "command_line/quoted.h"
#include "mode13h.h"
#include "pc/dac_rgb.h"

#include <gif_lib.h>

#include <vector>

namespace {

recording_file file;
GifFileType *gif; // writes the file's header and trailer
int width, height;
int frame_width, frame_height, frame_pitch; // the pictures recorded
// The picture's column and row that each of the GIF's shows.
std::vector<int> source_column, source_row;

// Each worker has an encoder of its own, which writes a frame's extension, image descriptor,
// colour map and image data into that frame's bytes; the images of a GIF do not depend on each
// other, so the writer only has to append them in order. Their trailers are never written.
std::vector<GifFileType *> encoders;

// The kept frame waits until the next one is kept, since its delay is the time between them; the
// last frame, when left out, until it is known whether it stays and takes the kept one's place.
std::shared_ptr<const shown_frame> pending, left_out;
gif_delays delays;
// For the line that names the file at the end.
long frames_kept;
long long length_cs;

std::string gif_error(int error) {
    return "cannot write GIF " + in_quotes(file.output.path) + ": " + GifErrorString(error);
}

// The encoders are closed without a trailer, their bytes going nowhere.
void close_encoders() {
    for (GifFileType *encoder : encoders) {
        std::vector<GifByteType> trailer;
        encoder->UserData = &trailer;
        EGifCloseFile(encoder, nullptr);
    }
    encoders.clear();
}

[[noreturn]] void gif_failed(int error) {
    const std::string message = gif_error(error);
    close_encoders();
    if (gif)
        EGifCloseFile(gif, nullptr);
    gif = nullptr;
    recording_start_failed(file, message);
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
    bool done = map && EGifPutExtension(encoder, GRAPHICS_EXT_FUNC_CODE, 4, extension) == GIF_OK &&
                EGifPutImageDesc(encoder, 0, 0, width, height, false, map) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<std::size_t>(width));
    for (int y = 0; done && y < height; ++y) {
        const std::uint8_t *pixels =
            frame.pixels.data() + static_cast<std::size_t>(source_row[y]) * frame.width;
        for (int x = 0; x < width; ++x)
            row[x] = pixels[source_column[x]];
        done = EGifPutLine(encoder, row.data(), width) == GIF_OK;
    }
    GifFreeMapObject(map);
    return done;
}

// A frame's bytes, and why it could not be encoded; the recording fails on the writer, which
// alone may say so.
struct encoded_frame {
    std::vector<GifByteType> bytes;
    std::string error;
};

void put_pending(int delay_cs) {
    auto frame = std::make_shared<encoded_frame>();
    frame->bytes.reserve(static_cast<std::size_t>(width) * height);
    output_jobs_add(
        [frame, shown = pending, delay_cs](int worker) {
            GifFileType *encoder = encoders[worker];
            encoder->UserData = &frame->bytes;
            if (!encoded(encoder, *shown, delay_cs))
                frame->error =
                    "cannot encode a GIF frame: " + std::string(GifErrorString(encoder->Error));
        },
        [frame] {
            if (!frame->error.empty())
                recording_failed(file, frame->error);
            if (file.failed)
                return;
            write_output(file.output, frame->bytes.data(), frame->bytes.size());
            if (file.output.error)
                recording_failed(file, write_failure(file.output.path, file.output.error));
        });
    ++frames_kept;
    length_cs += delay_cs;
}

} // namespace

void gif_start(const recording_target &target, int gif_width, int gif_height, int source_width,
               int source_height, int source_pitch) {
    width = gif_width;
    height = gif_height;
    frame_width = source_width;
    frame_height = source_height;
    frame_pitch = source_pitch;
    source_column = nearest_sources(source_width, width);
    source_row = nearest_sources(source_height, height);
    pending.reset();
    left_out.reset();
    delays = gif_delays{};
    frames_kept = 0;
    length_cs = 0;
    recording_open(file, target);
    gif = open_encoder(write_to_file);
    EGifSetGifVersion(gif, true);
    check(EGifPutScreenDesc(gif, width, height, 8, 0, nullptr));
    put_loop_forever();
    for (int worker = 0; worker < output_jobs_workers(); ++worker)
        encoders.push_back(open_encoder(write_to_frame));
}

void gif_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    const gif_step step = time_gif_frame(delays, time_us);
    if (step.earlier_stays)
        pending = left_out;
    left_out.reset();
    auto shown = copy_frame(pixels, dac, frame_width, frame_height, frame_pitch);
    if (!step.kept) {
        left_out = std::move(shown);
        return;
    }
    if (pending)
        put_pending(step.held_delay_cs);
    pending = std::move(shown);
}

// A run that ended before its first frame leaves no file, as a GIF needs at least one image.
void gif_finish(long long end_us) {
    if (gif_last_stays(delays, end_us))
        pending = left_out;
    if (pending)
        put_pending(gif_last_delay(delays));
    pending.reset();
    left_out.reset();
    output_jobs_wait();
    close_encoders();
    int error = 0;
    if (EGifCloseFile(gif, &error) != GIF_OK)
        recording_failed(file, gif_error(error));
    gif = nullptr;
    recording_end(file, frames_kept, length_cs / 100.0);
}

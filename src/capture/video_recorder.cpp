#include "capture/video_recorder.h"

#include "capture/nearest_scale.h"
#include "capture/output_jobs.h"
#include "capture/recording_file.h"
#include "capture/video_file.h"
#include "capture/video_look.h"
#include "capture/video_ticks.h"
#include "command_line/quoted.h"
#include "pc/dac_rgb.h"
#include "pc/interrupts.h"
#include "pc/machine.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// An .mp4 to share is at most 8 Mbit/s: the cap, and the buffer that may go over it for a while.
// The hd view's pictures, a few million pixels of landscape moving under every one, take 11 Mbit/s
// for about the quality the exact view's take at 8.
constexpr int share_rate = 7500000, share_buffer = 4000000;
constexpr int hd_share_rate = 11000000;

video_settings settings;
std::string path;
recording_file file;
AVFormatContext *container;
AVCodecContext *codec;
AVStream *stream;
AVPacket *packet;

// On the demo's thread: where the frames fall on the file's ticks, and the last frame with its
// place, written once the next frame's place shows that no later one takes it.
video_ticks ticks;
std::shared_ptr<const shown_frame> pending;
video_place pending_place;

// On the workers: each converts with a scaler of its own.
std::vector<SwsContext *> converters;
// The columns and rows of the screen that each pixel of the scaled picture shows, or the look
// it is drawn in.
std::vector<int> source_column, source_row;
video_look look;

// On the writer, one frame at a time.
using frame_ptr = std::shared_ptr<AVFrame>;
frame_ptr last_sent;
std::atomic<long> frames_written;

std::string error_text(int error) {
    if (error < 0 && AVUNERROR(error) > 0 && AVUNERROR(error) < 4096)
        return write_failure(path, AVUNERROR(error));
    char text[AV_ERROR_MAX_STRING_SIZE];
    av_strerror(error, text, sizeof text);
    return "cannot write " + in_quotes(path) + ": " + text;
}

void release();

[[noreturn]] void start_failed(const std::string &message) {
    if (container)
        video_file_close(container);
    release();
    recording_start_failed(file, message);
}

frame_ptr new_frame(AVPixelFormat format, int width, int height) {
    frame_ptr frame(av_frame_alloc(), [](AVFrame *f) { av_frame_free(&f); });
    frame->format = format;
    frame->width = width;
    frame->height = height;
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        std::abort();
    return frame;
}

// Each DAC entry as a 0RGB pixel in the machine's byte order (bgr0 in memory on little-endian).
void colours_of(const std::uint8_t dac[256][3], std::uint32_t colours[256]) {
    const auto shown = dac_rgb(dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = static_cast<std::uint32_t>(shown[i].red) << 16 |
                     static_cast<std::uint32_t>(shown[i].green) << 8 | shown[i].blue;
}

frame_ptr screen_in_rgb(const shown_frame &shown) {
    std::uint32_t colours[256];
    colours_of(shown.dac, colours);
    auto frame = new_frame(AV_PIX_FMT_0RGB32, shown.width, shown.height);
    for (int y = 0; y < shown.height; ++y) {
        auto *row = reinterpret_cast<std::uint32_t *>(frame->data[0] + y * frame->linesize[0]);
        for (int x = 0; x < shown.width; ++x)
            row[x] = colours[shown.pixels[std::size_t(y) * shown.width + x]];
    }
    return frame;
}

// Scaled up nearest-neighbour in RGB, and only then converted, so that the colours of one screen
// pixel never blend into its neighbours' except where the chroma's halved resolution must.
frame_ptr scaled_in_yuv(const shown_frame &shown, int worker) {
    std::uint32_t colours[256];
    colours_of(shown.dac, colours);
    const int width = settings.width, height = settings.height;
    auto rgb = new_frame(AV_PIX_FMT_0RGB32, width, height);
    if (settings.look == picture_look::pixels) {
        for (int y = 0; y < height; ++y) {
            auto *row = reinterpret_cast<std::uint32_t *>(rgb->data[0] + y * rgb->linesize[0]);
            const std::uint8_t *pixels =
                shown.pixels.data() + std::size_t(source_row[y]) * shown.width;
            for (int x = 0; x < width; ++x)
                row[x] = colours[pixels[source_column[x]]];
        }
    } else {
        draw_look(look, colours, shown.pixels.data(), rgb->data[0], rgb->linesize[0]);
    }
    auto yuv = new_frame(AV_PIX_FMT_YUV420P, width, height);
    sws_scale(converters[worker], rgb->data, rgb->linesize, 0, height, yuv->data, yuv->linesize);
    return yuv;
}

// What the codec has ready goes into the file.
void write_packets() {
    for (;;) {
        const int received = avcodec_receive_packet(codec, packet);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return;
        if (received < 0) {
            recording_failed(file, error_text(received));
            return;
        }
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        const int written = av_interleaved_write_frame(container, packet);
        if (written < 0) {
            recording_failed(file, error_text(written));
            return;
        }
    }
}

void send(AVFrame *frame) {
    const int sent = avcodec_send_frame(codec, frame);
    if (sent < 0) {
        recording_failed(file, error_text(sent));
        return;
    }
    write_packets();
    if (frame)
        ++frames_written;
}

void write_frame(const frame_ptr &frame, const video_place &place) {
    for (long long repeat = place.tick - place.repeats; repeat < place.tick && !file.failed;
         ++repeat) {
        last_sent->pts = repeat;
        send(last_sent.get());
    }
    if (file.failed)
        return;
    frame->pts = place.tick;
    send(frame.get());
    last_sent = frame;
}

// Everything the libraries hold goes back before the program ends.
void release() {
    last_sent.reset();
    av_packet_free(&packet);
    avcodec_free_context(&codec);
    avformat_free_context(container);
    container = nullptr;
    for (SwsContext *converter : converters)
        sws_freeContext(converter);
    converters.clear();
}

// The frame no later one took the place of: converted on a worker, then written on its tick.
void put_pending() {
    auto converted = std::make_shared<frame_ptr>();
    output_jobs_add(
        [converted, shown = pending](int worker) {
            *converted = settings.kind == video_kind::h264_mp4 ? scaled_in_yuv(*shown, worker)
                                                               : screen_in_rgb(*shown);
        },
        [converted, place = pending_place] { write_frame(*converted, place); });
    pending.reset();
}

void finish() {
    if (pending)
        put_pending();
    output_jobs_wait();
    if (!file.failed && last_sent) {
        send(nullptr);
        const int ended = av_write_trailer(container);
        if (ended < 0)
            recording_failed(file, error_text(ended));
    }
    // The muxer's last bytes go out as its I/O is closed, which returns no error.
    video_file_close(container);
    if (file.output.error)
        recording_failed(file, write_failure(path, file.output.error));
    recording_end(file, frames_written, frames_written / double(settings.fps));
    release();
}

void set_option(const char *name, const char *value) {
    if (av_opt_set(codec->priv_data, name, value, 0) < 0)
        start_failed("the video codec has no option " + std::string(name));
}

void open_codec() {
    const bool h264 = settings.kind == video_kind::h264_mp4;
    const AVCodec *encoder = avcodec_find_encoder_by_name(h264 ? "libx264" : "ffv1");
    if (!encoder)
        start_failed("cannot record " + in_quotes(path) + ": FFmpeg has no " +
                     (h264 ? "libx264" : "ffv1") + " encoder");
    codec = avcodec_alloc_context3(encoder);
    codec->width = settings.width;
    codec->height = settings.height;
    codec->time_base = {1, settings.fps};
    codec->framerate = {settings.fps, 1};
    codec->thread_count = settings.threads;
    if (container->oformat->flags & AVFMT_GLOBALHEADER)
        codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // Players show the picture in the window's shape: 320 x 200 pixels are 5:6, for 4:3; the hd
    // view's are square.
    av_reduce(&codec->sample_aspect_ratio.num, &codec->sample_aspect_ratio.den,
              std::int64_t{settings.shown_width} * settings.height,
              std::int64_t{settings.shown_height} * settings.width, 1 << 16);
    if (h264) {
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        // The screen's colours are sRGB, converted with the BT.601 matrix as FFmpeg does by
        // default; the file says so, since players assume BT.709 for an HD picture.
        codec->colorspace = AVCOL_SPC_SMPTE170M;
        codec->color_primaries = AVCOL_PRI_BT709;
        codec->color_trc = AVCOL_TRC_IEC61966_2_1;
        codec->color_range = AVCOL_RANGE_MPEG;
        // The window's 70 frames a second are encoded as they come, on two cores in real time:
        // "superfast" with the trellis stays within half a dB (PSNR) of "faster" at 960 x 720
        // (above it on the README's command, below it over the 3,000-frame flight) for half the
        // work. The terrain moves under every pixel in every frame: --quality high's crf 16, with
        // the bits spread evenly over the picture rather than taken from its flat parts, keeps
        // every frame above 40 dB against the picture scaled up, with a margin.
        // The hd view's 1920 x 1080 at 60 pictures a second keeps ahead of real time at
        // "veryfast", which at 11 Mbit/s is a little closer to the pictures than "faster" at 8
        // (PSNR 32.0 dB against 31.6, in RGB against the lossless recording).
        if (settings.hd_view) {
            set_option("preset", "veryfast");
        } else {
            set_option("preset", "superfast");
            set_option("x264-params", "trellis=1");
        }
        set_option("aq-mode", "0");
        set_option("crf", settings.high_quality ? "16" : "12");
        if (!settings.high_quality) {
            // For sharing, the rate is held down instead: any T seconds take at most
            // share_rate * T + share_buffer bits, so ten seconds stay under 10 MB.
            codec->rc_max_rate = settings.hd_view ? hd_share_rate : share_rate;
            codec->rc_buffer_size = share_buffer;
            // Held down, the rate leaves the flat dark sky to blocks skipped early, which then
            // keep the colours and edges of frames before; deciding each skip in full clears
            // them for about 5% more time, where adaptive quantisation would cost the rest of
            // the picture more than the rate has to give.
            set_option("fast-pskip", "0");
        }
    } else {
        codec->pix_fmt = AV_PIX_FMT_0RGB32;
        // Version 3 codes slices in parallel; their number is fixed so that the file is the
        // same on any number of threads.
        codec->level = 3;
        codec->slices = 16;
        codec->gop_size = settings.fps;
        // The range coder with its tables fitted to the frames: the smallest of FFV1's coders
        // for these frames, and faster than the larger context model.
        set_option("coder", "range_tab");
    }
    // The codec starts its threads as it opens.
    int opened = 0;
    without_interrupts([&] { opened = avcodec_open2(codec, encoder, nullptr); });
    if (opened < 0)
        start_failed("cannot record " + in_quotes(path) + ": the video codec would not open");
}

void prepare_conversion() {
    if (settings.kind != video_kind::h264_mp4)
        return;
    source_column = nearest_sources(settings.source_width, settings.width);
    source_row = nearest_sources(settings.source_height, settings.height);
    if (settings.look != picture_look::pixels)
        look = plan_look(settings.width, settings.height, settings.look);
    for (int worker = 0; worker < output_jobs_workers(); ++worker) {
        SwsContext *converter = sws_getContext(settings.width, settings.height, AV_PIX_FMT_0RGB32,
                                               settings.width, settings.height, AV_PIX_FMT_YUV420P,
                                               SWS_BICUBIC, nullptr, nullptr, nullptr);
        if (!converter)
            start_failed("cannot record " + in_quotes(path) + ": no conversion to yuv420p");
        converters.push_back(converter);
    }
}

void video_start(const recording_target &target, const video_settings &chosen) {
    // A failure is one line of the program's own; the libraries' reports would be more.
    av_log_set_level(AV_LOG_QUIET);
    settings = chosen;
    ticks = video_ticks{};
    ticks.fps = settings.fps;
    pending.reset();
    frames_written = 0;
    path = target.path;
    recording_open(file, target);
    const bool h264 = settings.kind == video_kind::h264_mp4;
    avformat_alloc_output_context2(&container, nullptr, h264 ? "mp4" : "matroska", path.c_str());
    if (!container)
        start_failed("cannot record " + in_quotes(path) + ": FFmpeg has no muxer for it");
    // No random identifiers or library versions: the same run gives the same file.
    container->flags |= AVFMT_FLAG_BITEXACT;
    open_codec();
    prepare_conversion();
    stream = avformat_new_stream(container, nullptr);
    avcodec_parameters_from_context(stream->codecpar, codec);
    stream->time_base = codec->time_base;
    stream->sample_aspect_ratio = codec->sample_aspect_ratio;
    stream->avg_frame_rate = codec->framerate;
    if (!video_file_open(container, file.output))
        start_failed("cannot record " + in_quotes(path) + ": out of memory");
    AVDictionary *options = nullptr;
    // The index first, so that a browser can play the file before it has all of it.
    if (h264)
        av_dict_set(&options, "movflags", "+faststart", 0);
    const int written = avformat_write_header(container, &options);
    av_dict_free(&options);
    if (written < 0)
        start_failed(error_text(written));
    packet = av_packet_alloc();
}

void video_frame(long long time_us, const std::uint8_t *pixels, const std::uint8_t dac[256][3]) {
    const video_place place = place_frame(ticks, time_us);
    if (!place.replaces) {
        if (pending)
            put_pending();
        pending_place = place;
    }
    pending = copy_frame(pixels, dac, settings.source_width, settings.source_height,
                         settings.source_pitch);
}

std::string video_progress() {
    const char *name = settings.kind == video_kind::h264_mp4 ? "H.264" : "FFV1";
    return std::to_string(frames_written.load()) + " frames written, " + name + " on " +
           std::to_string(settings.threads) + (settings.threads == 1 ? " thread" : " threads");
}

} // namespace

const void *vuelo_video_module() {
    static const video_recorder table{VUELO_VERSION, video_start, video_frame, finish,
                                      video_progress};
    return &table;
}

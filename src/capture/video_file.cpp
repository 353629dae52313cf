/*
 * Lets FFmpeg's muxer write into an output_file through callbacks instead of opening the path
 * itself. video_file_open attaches the writing context and the hooks that serve the muxer when it
 * wants to read its own file back; video_file_close flushes and frees that context but leaves the
 * output_file open for its owner. The output_file must outlive the container's use of it.
 */
#include "capture/video_file.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstdint>
#include <unistd.h>

namespace {

constexpr int buffer_size = 1 << 16;

// FFmpeg's callbacks take the bytes as const in newer versions, as non-const in older ones.
template <typename Byte> int write_packet(void *opaque, Byte *bytes, int size) {
    auto &file = *static_cast<output_file *>(opaque);
    write_output(file, bytes, static_cast<std::size_t>(size));
    return file.error ? AVERROR(file.error) : size;
}

std::int64_t seek_writer(void *opaque, std::int64_t offset, int whence) {
    auto &file = *static_cast<output_file *>(opaque);
    // FFmpeg asks for the size through the seek callback; this must not move the place.
    // AVSEEK_FORCE is masked below because lseek does not know it.
    if (whence & AVSEEK_SIZE)
        return output_size(file);
    const off_t at = lseek(file.fd, offset, whence & ~AVSEEK_FORCE);
    return at < 0 ? AVERROR(errno) : at;
}

// A reader of the same file with a place of its own, so the writer's is left as it is.
struct reader {
    const output_file *file;
    std::int64_t position;
};

int read_packet(void *opaque, std::uint8_t *bytes, int size) {
    auto &from = *static_cast<reader *>(opaque);
    ssize_t got;
    do
        got = pread(from.file->fd, bytes, static_cast<std::size_t>(size), from.position);
    while (got < 0 && errno == EINTR);
    if (got < 0)
        return AVERROR(errno);
    // FFmpeg wants the end of the file as AVERROR_EOF, not as a count of 0.
    if (got == 0)
        return AVERROR_EOF;
    from.position += got;
    return static_cast<int>(got);
}

std::int64_t seek_reader(void *opaque, std::int64_t offset, int whence) {
    auto &from = *static_cast<reader *>(opaque);
    const std::int64_t size = output_size(*from.file);
    if (whence & AVSEEK_SIZE)
        return size;
    switch (whence & ~AVSEEK_FORCE) {
    case SEEK_SET:
        return from.position = offset;
    case SEEK_CUR:
        return from.position += offset;
    case SEEK_END:
        // In a file of 1000 bytes, an offset of -100 gives 900.
        return from.position = size + offset;
    default:
        return AVERROR(EINVAL);
    }
}

AVIOContext *new_context(bool write, void *opaque) {
    // From av_malloc, because FFmpeg may free or replace the buffer itself.
    auto *buffer = static_cast<unsigned char *>(av_malloc(buffer_size));
    AVIOContext *context = nullptr;
    if (buffer && write)
        context =
            avio_alloc_context(buffer, buffer_size, 1, opaque, nullptr, write_packet, seek_writer);
    else if (buffer)
        context =
            avio_alloc_context(buffer, buffer_size, 0, opaque, read_packet, nullptr, seek_reader);
    if (!context)
        av_free(buffer);
    return context;
}

void free_context(AVIOContext *&context) {
    // Frees the buffer the context holds now, which may not be the one it was given;
    // avio_context_free does not free it.
    av_freep(&context->buffer);
    avio_context_free(&context);
}

// The muxer opens its own file again to read it back; `url` is that file's.
int open_reader(AVFormatContext *container, AVIOContext **context, const char *, int flags,
                AVDictionary **) {
    if (flags & AVIO_FLAG_WRITE)
        return AVERROR(EINVAL);
    // Owned by the context through its `opaque` until close_reader deletes it, or deleted here
    // when no context could be made.
    auto *from = new reader{static_cast<const output_file *>(container->opaque), 0};
    *context = new_context(false, from);
    if (*context)
        return 0;
    delete from;
    return AVERROR(ENOMEM);
}

int close_reader(AVFormatContext *, AVIOContext *context) {
    delete static_cast<reader *>(context->opaque);
    free_context(context);
    return 0;
}

} // namespace

bool video_file_open(AVFormatContext *container, output_file &file) {
    container->pb = new_context(true, &file);
    if (!container->pb)
        return false;
    // Tells FFmpeg that `pb` is the caller's, so it does not close it.
    container->flags |= AVFMT_FLAG_CUSTOM_IO;
    container->opaque = &file;
    container->io_open = open_reader;
    container->io_close2 = close_reader;
    return true;
}

void video_file_close(AVFormatContext *container) {
    if (!container->pb)
        return;
    // Up to buffer_size bytes may still wait in the buffer and would be lost when it is freed.
    // Freeing also nulls `pb`, so a second call returns at once.
    avio_flush(container->pb);
    free_context(container->pb);
}

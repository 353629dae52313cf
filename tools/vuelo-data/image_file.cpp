#include "image_file.h"

#include "jpeg_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// No map or picture needs a file anywhere near this; it only stops an endless stream.
constexpr off_t largest_file = off_t{256} << 20;
constexpr const char *too_large = "more than 256 MiB, the most vuelo-data reads of an image file";

constexpr unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
constexpr unsigned char jpeg_signature[] = {0xFF, 0xD8, 0xFF};

// The file as the decoders read it: the signature read ahead, then the rest, up to largest_file.
struct bounded_input {
    int fd = -1;
    unsigned char head[sizeof png_signature];
    std::size_t head_size = 0, head_served = 0;
    off_t taken = 0;
    bool too_long = false;
    int error = 0;
};

ssize_t read_fd(int fd, void *buffer, std::size_t size) {
    ssize_t got;
    do
        got = read(fd, buffer, size);
    while (got < 0 && errno == EINTR);
    return got;
}

ssize_t read_bounded(void *cookie, char *buffer, std::size_t size) {
    auto &in = *static_cast<bounded_input *>(cookie);
    if (in.head_served < in.head_size) {
        const std::size_t n = std::min(size, in.head_size - in.head_served);
        std::memcpy(buffer, in.head + in.head_served, n);
        in.head_served += n;
        return static_cast<ssize_t>(n);
    }
    // One byte past the bound tells a file of exactly largest_file from a longer one.
    const off_t room = largest_file + 1 - in.taken;
    const ssize_t got = read_fd(in.fd, buffer, std::min<std::size_t>(size, room));
    if (got < 0) {
        in.error = errno;
        return -1;
    }
    in.taken += got;
    if (in.taken > largest_file) {
        in.too_long = true;
        return -1;
    }
    return got;
}

// The first bytes, as many as the signatures need; fewer only at the end of the file.
std::size_t read_head(bounded_input &in) {
    while (in.head_size < sizeof in.head) {
        const ssize_t got = read_fd(in.fd, in.head + in.head_size, sizeof in.head - in.head_size);
        if (got < 0)
            in.error = errno;
        if (got <= 0)
            break;
        in.head_size += static_cast<std::size_t>(got);
    }
    in.taken = static_cast<off_t>(in.head_size);
    return in.head_size;
}

template <std::size_t n>
bool starts_with(const bounded_input &in, const unsigned char (&magic)[n]) {
    return in.head_size >= n && std::equal(magic, magic + n, in.head);
}

[[noreturn]] void refuse(const std::string &path, const std::string &reason) {
    throw image_error("cannot read '" + path + "': " + reason);
}

// Decodes the stream with `decoder`; what stopped the reading, when it was the reading, is the
// reason given.
rgba_image decode(bounded_input &in, const std::string &path,
                  rgba_image (*decoder)(std::FILE *, const std::string &)) {
    std::FILE *stream = fopencookie(&in, "rb", {read_bounded, nullptr, nullptr, nullptr});
    if (!stream)
        refuse(path, std::strerror(errno));
    try {
        rgba_image image = decoder(stream, path);
        std::fclose(stream);
        return image;
    } catch (const image_error &) {
        std::fclose(stream);
        if (in.too_long)
            refuse(path, too_large);
        if (in.error)
            refuse(path, std::strerror(in.error));
        throw;
    } catch (const std::bad_alloc &) {
        std::fclose(stream);
        refuse(path, "there is not enough memory to decode it");
    }
}

rgba_image read_open(bounded_input &in, const std::string &path) {
    struct stat status;
    if (fstat(in.fd, &status) != 0)
        refuse(path, std::strerror(errno));
    if (S_ISDIR(status.st_mode))
        refuse(path, std::strerror(EISDIR));
    if (S_ISREG(status.st_mode) && status.st_size > largest_file)
        refuse(path, too_large);
    // Opened without waiting for a writer, so that a fifo nothing writes to reads as empty;
    // from here on, reads wait for data as usual.
    fcntl(in.fd, F_SETFL, fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);
    if (read_head(in) == 0)
        refuse(path, in.error ? std::strerror(in.error) : "the file is empty");
    if (starts_with(in, jpeg_signature))
        return decode(in, path, read_jpeg);
    if (starts_with(in, png_signature))
        return decode(in, path, read_png);
    if (in.error)
        refuse(path, std::strerror(in.error));
    refuse(path, "not a PNG or JPEG image");
}

} // namespace

rgba_image read_image(const std::string &path) {
    bounded_input in;
    in.fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (in.fd < 0)
        refuse(path, std::strerror(errno));
    try {
        rgba_image image = read_open(in, path);
        close(in.fd);
        return image;
    } catch (...) {
        close(in.fd);
        throw;
    }
}

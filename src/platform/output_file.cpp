/*
 * Writes files under a temporary name and renames them once complete, with raw dumps and palette
 * PNGs built on that. A caller opens the file, writes to its stream and closes it, and closing is
 * where a failed write is reported. libpng writes to the same stream through callbacks, and its
 * errors jump back into write_indexed_png, which removes the temporary file before the program
 * ends.
 */
#include "output_file.h"

#include "machine.h"

#include <png.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

namespace {

[[noreturn]] void write_failed(const std::string &path, int error) {
    std::fprintf(stderr, "vuelo: cannot write '%s': %s\n", path.c_str(), std::strerror(error));
    std::exit(2);
}

// libpng's own error report would be a second line that hides the reason ("Write Error"), so its
// errors end the write silently and a failed write keeps its errno for the one message.
int png_write_errno;

// libpng does not allow its error handler to return, so this jumps to the setjmp in
// write_indexed_png.
[[noreturn]] void png_failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

void png_write_data(png_structp png, png_bytep data, png_size_t size) {
    if (std::fwrite(data, 1, size, static_cast<std::FILE *>(png_get_io_ptr(png))) != size) {
        png_write_errno = errno;
        png_error(png, "write failed");
    }
}

void png_flush_data(png_structp png) {
    std::fflush(static_cast<std::FILE *>(png_get_io_ptr(png)));
}

} // namespace

output_file open_output_file(const std::string &path) {
    // The temporary file sits beside its target, so the rename stays within one file system; the
    // process id keeps two runs from sharing a name.
    output_file file{path, path + ".tmp-" + std::to_string(getpid()), nullptr};
    file.stream = std::fopen(file.temporary.c_str(), "wb");
    if (!file.stream)
        write_failed(path, errno);
    return file;
}

void close_output_file(output_file &file) {
    const bool written = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
    // Saved now because fclose may change errno; when fclose or rename is what fails, errno is
    // read afterwards instead.
    const int error = errno;
    const bool closed = std::fclose(file.stream) == 0;
    file.stream = nullptr;
    // The tests stop at the first failure, so an incomplete file is never renamed over an existing
    // one.
    if (!written || !closed || std::rename(file.temporary.c_str(), file.path.c_str()) != 0) {
        const int reason = !written ? error : errno;
        std::remove(file.temporary.c_str());
        write_failed(file.path, reason ? reason : EIO);
    }
}

void write_bytes(const std::string &path, const void *bytes, std::size_t size) {
    auto file = open_output_file(path);
    // A short write sets the stream's error flag, which close_output_file tests.
    std::fwrite(bytes, 1, size, file.stream);
    close_output_file(file);
}

void write_indexed_png(const std::string &path, const unsigned char *pixels,
                       const unsigned char dac[256][3]) {
    auto file = open_output_file(path);
    png_write_errno = 0;
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // setjmp gives 0 at first and non-zero when png_failed jumps back here. A null png leaves info
    // null, so png_jmpbuf is not reached with it.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file.stream);
        std::remove(file.temporary.c_str());
        write_failed(path, png_write_errno ? png_write_errno : EIO);
    }
    png_set_write_fn(png, file.stream, png_write_data, png_flush_data);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = {dac_to_8bit(dac[i][0]), dac_to_8bit(dac[i][1]), dac_to_8bit(dac[i][2])};
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < screen_height; ++y)
        png_write_row(png, pixels + y * screen_width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    close_output_file(file);
}

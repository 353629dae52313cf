#include "capture/output_file.h"

#include "capture/dac_rgb.h"
#include "mode13h.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstring>
#include <unistd.h>

namespace {

// libpng's own error report would be a second line that hides the reason ("Write Error"), so its
// errors end the write silently and a failed write keeps its errno for the one message.
struct png_output {
    std::FILE *stream;
    int error;
};

[[noreturn]] void png_failed(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

void png_write_data(png_structp png, png_bytep data, png_size_t size) {
    auto *output = static_cast<png_output *>(png_get_io_ptr(png));
    if (std::fwrite(data, 1, size, output->stream) != size) {
        output->error = errno;
        png_error(png, "write failed");
    }
}

void png_flush_data(png_structp png) {
    std::fflush(static_cast<png_output *>(png_get_io_ptr(png))->stream);
}

// False when libpng gave up, with the write's errno in `output` if the disk refused it.
bool png_written(png_output &output, const png_color *colours, const unsigned char *pixels) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &output, png_write_data, png_flush_data);
    png_set_IHDR(png, info, screen_width, screen_height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    for (int y = 0; y < screen_height; ++y)
        png_write_row(png, pixels + y * screen_width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

std::string write_failure(const std::string &path, int error) {
    return "cannot write '" + path + "': " + std::strerror(error ? error : EIO);
}

std::string open_output_file(const std::string &path, output_file &file) {
    file = {path, path + ".tmp-" + std::to_string(getpid()), nullptr};
    file.stream = std::fopen(file.temporary.c_str(), "wb");
    return file.stream ? "" : write_failure(path, errno);
}

std::string close_output_file(output_file &file) {
    const bool written = std::fflush(file.stream) == 0 && !std::ferror(file.stream);
    const int error = errno;
    const bool closed = std::fclose(file.stream) == 0;
    file.stream = nullptr;
    if (written && closed && std::rename(file.temporary.c_str(), file.path.c_str()) == 0)
        return "";
    const int reason = !written ? error : errno;
    std::remove(file.temporary.c_str());
    return write_failure(file.path, reason);
}

void discard_output_file(output_file &file) {
    std::fclose(file.stream);
    file.stream = nullptr;
    std::remove(file.temporary.c_str());
}

std::string write_bytes(const std::string &path, const void *bytes, std::size_t size) {
    output_file file;
    if (auto error = open_output_file(path, file); !error.empty())
        return error;
    std::fwrite(bytes, 1, size, file.stream);
    return close_output_file(file);
}

std::string write_indexed_png(const std::string &path, const unsigned char *pixels,
                              const unsigned char dac[256][3]) {
    output_file file;
    if (auto error = open_output_file(path, file); !error.empty())
        return error;
    png_color colours[256];
    const auto shown = dac_rgb(dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = {shown[i].red, shown[i].green, shown[i].blue};
    png_output output{file.stream, 0};
    if (!png_written(output, colours, pixels)) {
        discard_output_file(file);
        return write_failure(path, output.error);
    }
    return close_output_file(file);
}

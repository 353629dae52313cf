/*
 * Encodes 8-bit indexed pixels and a 256-colour DAC as a PNG through libpng, whose output goes out
 * by write_output. put_indexed_png prepares the palette and the text chunks, then png_written
 * makes the libpng calls in the order the format needs. A failure stays in file.error, which
 * close_output_file turns into the message.
 */
#include "capture/indexed_png.h"

#include "mode13h.h"
#include "pc/dac_rgb.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>

namespace {

// libpng's own error report would be a second line that hides the reason ("Write Error"), so its
// errors end the write silently and a failed write keeps its errno for the one message.
[[noreturn]] void png_failed(png_structp png, png_const_charp) {
    // libpng requires that its error handler never return; this lands at the setjmp in
    // png_written.
    png_longjmp(png, 1);
}

void png_warned(png_structp, png_const_charp) {}

void png_write_data(png_structp png, png_bytep data, png_size_t size) {
    auto *file = static_cast<output_file *>(png_get_io_ptr(png));
    write_output(*file, data, size);
    if (file->error)
        png_error(png, "write failed");
}

// write_output buffers nothing, but a function must be given: libpng's default flush would take
// the output_file for a FILE.
void png_flush_data(png_structp) {}

// False when libpng gave up. Nothing with a destructor lives between its setjmp and its errors.
bool png_written(output_file &file, const png_color *colours, const unsigned char *pixels,
                 int width, int height, const std::vector<png_text_struct> &chunks) {
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, png_failed, png_warned);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // info is null when either struct could not be made, so the test must come first to keep
    // png_jmpbuf from a null png.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &file, png_write_data, png_flush_data);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    if (!chunks.empty())
        png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
    png_write_info(png, info);
    for (int y = 0; y < height; ++y)
        png_write_row(png, pixels + std::size_t(y) * width);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace

void put_indexed_png(output_file &file, const unsigned char *pixels,
                     const unsigned char dac[256][3], const std::vector<text_chunk> &texts,
                     int width, int height) {
    png_color colours[256];
    const auto shown = dac_rgb(dac);
    for (int i = 0; i < 256; ++i)
        colours[i] = {shown[i].red, shown[i].green, shown[i].blue};
    // The chunks only point into the strings of texts, which must stay alive and unchanged until
    // png_written returns.
    std::vector<png_text_struct> chunks(texts.size());
    for (std::size_t n = 0; n < texts.size(); ++n) {
        chunks[n].compression = PNG_TEXT_COMPRESSION_NONE;
        chunks[n].key = const_cast<char *>(texts[n].keyword.c_str());
        chunks[n].text = const_cast<char *>(texts[n].text.c_str());
        chunks[n].text_length = texts[n].text.size();
    }
    // libpng can also give up with no failed write, as when memory runs out; EIO then keeps
    // close_output_file from putting a partial PNG in place.
    if (!png_written(file, colours, pixels, width, height, chunks) && !file.error)
        file.error = EIO;
}

std::string write_indexed_png(const std::string &path, const unsigned char *pixels,
                              const unsigned char dac[256][3], int width, int height) {
    output_file file;
    if (auto error = open_output_file(path, file); !error.empty())
        return error;
    put_indexed_png(file, pixels, dac, {}, width, height);
    return close_output_file(file);
}

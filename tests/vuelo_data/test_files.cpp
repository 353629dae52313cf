/*
 * Encodes samples held in memory as image files, through libjpeg or libpng's simplified API. RGB
 * pixels go to either format by the path's ending, while the CMYK writer makes up its own flat
 * samples. A file that cannot be opened throws, but libjpeg's own errors print a message and exit
 * the process.
 */
#include "test_files.h"

#include <cstdio>
#include <png.h>

#include <jpeglib.h>

#include <stdexcept>

namespace {

// At quality 100 and without chroma subsampling, an 8 x 8 block of one colour decodes exactly.
void write_rgb_jpeg(const std::string &path, int width, int height, const bytes &rgb) {
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write fixture " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    // jpeg_set_defaults gives luma factors of 2, which halves chroma both ways, so this has to
    // come after it.
    for (int c = 0; c < 3; ++c)
        info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        // The cast only suits libjpeg's non-const row type. Rows are packed: at width 16, row 2
        // starts at byte 96.
        JSAMPROW row = const_cast<JSAMPLE *>(rgb.data() + std::size_t(y) * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

} // namespace

void write_cmyk_jpeg(const std::string &path, int width, int height, bool ycck) {
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw std::runtime_error("cannot write fixture " + path);
    jpeg_compress_struct info;
    jpeg_error_mgr error;
    info.err = jpeg_std_error(&error);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 4;
    info.in_color_space = JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, ycck ? JCS_YCCK : JCS_CMYK);
    jpeg_start_compress(&info, TRUE);
    // Each sample is 100, so this one row serves every scanline.
    const bytes row(std::size_t(width) * 4, 100);
    for (int y = 0; y < height; ++y) {
        JSAMPROW samples = const_cast<JSAMPLE *>(row.data());
        jpeg_write_scanlines(&info, &samples, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

void write_rgb_png(const std::string &path, int width, int height, const bytes &rgb) {
    // The match is case-sensitive and needs something before the ending: ".jpg" alone becomes a
    // PNG.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".jpg") == 0)
        return write_rgb_jpeg(path, width, height, rgb);
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(width);
    png.height = static_cast<png_uint_32>(height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng the rows are packed, so `rgb` must hold width * height * 3
    // bytes.
    if (!png_image_write_to_file(&png, path.c_str(), 0, rgb.data(), 0, nullptr))
        throw std::runtime_error("cannot write fixture " + path);
}

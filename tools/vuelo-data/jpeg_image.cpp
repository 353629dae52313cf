#include "jpeg_image.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// The same bound as for a PNG: far larger than any map or picture needs.
constexpr JDIMENSION largest_side = 16384;

struct error_exit_to {
    jpeg_error_mgr manager;
    std::jmp_buf back;
    char reason[JMSG_LENGTH_MAX];
};

// libjpeg's fatal errors come back here instead of ending the program.
void error_exit(j_common_ptr info) {
    auto *error = reinterpret_cast<error_exit_to *>(info->err);
    info->err->format_message(info, error->reason);
    std::longjmp(error->back, 1);
}

// Data cut short, which libjpeg would fill with grey, is an error here; other warnings (stray
// bytes between markers, common in cameras' files) are not.
void warning(j_common_ptr info, int level) {
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        error_exit(info);
}

// Decodes into `image`; the reason of a failure, or empty. Only plain data lives across the
// long jump.
const char *decode(const std::vector<std::uint8_t> &bytes, rgba_image &image,
                   error_exit_to &error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = error_exit;
    error.manager.emit_message = warning;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return error.reason;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width > largest_side || info.image_height > largest_side) {
        std::snprintf(error.reason, sizeof error.reason, "%u x %u is larger than %u x %u",
                      info.image_width, info.image_height, largest_side, largest_side);
        jpeg_destroy_decompress(&info);
        return error.reason;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(std::size_t(image.width) * image.height * 4);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + std::size_t(info.output_scanline) * image.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return nullptr;
}

} // namespace

rgba_image read_jpeg(const std::vector<std::uint8_t> &bytes, const std::string &path) {
    rgba_image image;
    error_exit_to error{};
    const char *reason = decode(bytes, image, error);
    if (reason)
        throw image_error("cannot read '" + path + "': " + reason);
    return image;
}

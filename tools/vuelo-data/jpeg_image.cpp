#include "jpeg_image.h"

#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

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

// libjpeg converts no CMYK to RGB, and would say only "Unsupported color conversion request".
bool is_cmyk(J_COLOR_SPACE space) {
    return space == JCS_CMYK || space == JCS_YCCK;
}

// Decodes into `image`; the reason of a failure, or empty. Only plain data lives across the
// long jump, and the pixels are allocated before it can happen.
const char *decode(std::FILE *in, rgba_image &image, error_exit_to &error) {
    jpeg_decompress_struct info;
    info.err = jpeg_std_error(&error.manager);
    error.manager.error_exit = error_exit;
    error.manager.emit_message = warning;
    if (setjmp(error.back)) {
        jpeg_destroy_decompress(&info);
        return error.reason;
    }
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, in);
    jpeg_read_header(&info, TRUE);
    const char *refusal = nullptr;
    if (info.image_width > largest_image_side || info.image_height > largest_image_side) {
        std::snprintf(error.reason, sizeof error.reason, "%u x %u is larger than %u x %u",
                      info.image_width, info.image_height, unsigned{largest_image_side},
                      unsigned{largest_image_side});
        refusal = error.reason;
    } else if (is_cmyk(info.jpeg_color_space)) {
        refusal = "CMYK JPEG images are not supported; save it as RGB or greyscale";
    } else {
        try {
            image.pixels.resize(std::size_t(info.image_width) * info.image_height * 4);
        } catch (const std::bad_alloc &) {
            refusal = "there is not enough memory to decode it";
        }
    }
    if (refusal) {
        jpeg_destroy_decompress(&info);
        return refusal;
    }
    info.out_color_space = JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.pixels.data() + std::size_t(info.output_scanline) * image.width * 4;
        jpeg_read_scanlines(&info, &row, 1);
    }
    // Every row is in: whatever follows the image in the stream is left unread.
    jpeg_destroy_decompress(&info);
    return nullptr;
}

} // namespace

rgba_image read_jpeg(std::FILE *in, const std::string &path) {
    rgba_image image;
    error_exit_to error{};
    const char *reason = decode(in, image, error);
    if (reason)
        throw image_error("cannot read '" + path + "': " + reason);
    return image;
}

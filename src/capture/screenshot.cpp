/*
 * Writes the PNG under a name free at the start, then has place_capture give it its final name.
 */
#include "capture/screenshot.h"

std::string save_screenshot(const std::string &dir, long frame, const std::uint8_t *pixels,
                            const std::uint8_t dac[256][3], const std::vector<text_chunk> &texts,
                            std::string &error) {
    output_file file;
    if (error = open_output_file(path_in(dir, free_capture_name(dir, frame, "png")), file);
        !error.empty())
        return "";
    put_indexed_png(file, pixels, dac, texts);
    // Checked once after the whole picture is put, before place_capture can give a broken file a
    // name.
    if (file.error) {
        discard_output_file(file);
        error = write_failure(file.path, file.error);
        return "";
    }
    const std::string path = place_capture(file, dir, frame, "png", error);
    discard_output_file(file);
    return path;
}

#include "capture/screenshot.h"

#include "capture/indexed_png.h"

#include <cerrno>
#include <cstdio>

std::string save_screenshot(const std::string &dir, const std::uint8_t *pixels,
                            const std::uint8_t dac[256][3]) {
    const std::string first = dir + "/vuelo-0001.png";
    output_file file;
    if (auto error = open_output_file(first, file); !error.empty())
        return error;
    put_indexed_png(file, pixels, dac);
    if (file.error) {
        discard_output_file(file);
        return write_failure(first, file.error);
    }
    // Each name is taken only if it is free, so two runs saving at once never overwrite.
    for (int number = 1; number <= 9999; ++number) {
        char name[32];
        std::snprintf(name, sizeof name, "/vuelo-%04d.png", number);
        const std::string path = dir + name;
        if (const int error = place_output_file(file, path, false); error != EEXIST) {
            discard_output_file(file);
            return error ? write_failure(path, error) : "saved " + path;
        }
    }
    discard_output_file(file);
    return "cannot save a screenshot in '" + dir + "': vuelo-0001.png to vuelo-9999.png are taken";
}

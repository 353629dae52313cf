// What the on-screen display must look like in a drawable of a given size, drawn by the layout and
// the font the window uses, for the window tests to hold the window's picture against: two grey
// PGM pictures of the drawable, the text's pixels white in the one and the boxes' in the other.
// Usage: osd_expect WIDTH HEIGHT SHOWN_HEIGHT INK.pgm BOXES.pgm [--status LINE | --message TEXT |
//                   --asks TEXT]...   (--asks: a message waiting for a key)
#include "host/osd_layout.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void paint(std::vector<unsigned char> &picture, int width, const osd_rect &rect) {
    for (int y = rect.y; y < rect.y + rect.h; ++y)
        for (int x = rect.x; x < rect.x + rect.w; ++x)
            picture[std::size_t(y) * width + x] = 255;
}

bool write_pgm(const char *path, const std::vector<unsigned char> &picture, int width, int height) {
    FILE *file = std::fopen(path, "wb");
    if (!file)
        return false;
    std::fprintf(file, "P5\n%d %d\n255\n", width, height);
    const bool whole = std::fwrite(picture.data(), 1, picture.size(), file) == picture.size();
    return std::fclose(file) == 0 && whole;
}

} // namespace

int main(int argc, char **argv) {
    if (argc < 6 || argc % 2) {
        std::fputs("usage: osd_expect WIDTH HEIGHT SHOWN_HEIGHT INK.pgm BOXES.pgm "
                   "[--status LINE | --message TEXT | --asks TEXT]...\n",
                   stderr);
        return 2;
    }
    const int width = std::atoi(argv[1]), height = std::atoi(argv[2]);
    std::vector<std::string> status;
    std::vector<osd_message> messages;
    for (int n = 6; n + 1 < argc; n += 2) {
        const std::string option = argv[n];
        if (option == "--status")
            status.push_back(argv[n + 1]);
        else
            messages.push_back({argv[n + 1], 1.0, option == "--asks"});
    }
    const osd_rect picture = fit_picture(width, height, std::atoi(argv[3]));
    std::vector<unsigned char> ink(std::size_t(width) * height), boxes(ink.size());
    for (const osd_box &box : layout_osd(picture, osd_scale(width, height), status, messages)) {
        paint(boxes, width, box.back);
        for (const osd_rect &run : box.ink)
            paint(ink, width, run);
    }
    return write_pgm(argv[4], ink, width, height) && write_pgm(argv[5], boxes, width, height) ? 0
                                                                                              : 1;
}

/*
 * Keeps a copy of one shown frame and picks the picture for a moment after it: a fresh drawing of
 * the mixed state, the kept picture or the screen's current one.
 */
#include "view/hd_moment.h"

#include <cstring>

void hd_keep(hd_kept &kept, const hd_screen &screen, long frame) {
    kept.have = true;
    kept.frame = frame;
    kept.state = screen.frame;
    kept.picture = screen.pixels;
}

const std::uint8_t *hd_moment_picture(const hd_kept &kept, const hd_screen &screen, long frame,
                                      long at, double fraction, std::vector<std::uint8_t> &drawn,
                                      bool &of_kept) {
    of_kept = true;
    const bool same_size = kept.picture.size() == screen.pixels.size();
    if (at == kept.frame && same_size && screen.draw && frame == kept.frame + 1 &&
        hd_frames_follow(kept.state, screen.frame)) {
        drawn.resize(kept.picture.size());
        // The drawing goes over what the picture holds, so it starts from a copy and the kept
        // pixels stay unchanged for the next moment.
        std::memcpy(drawn.data(), kept.picture.data(), drawn.size());
        screen.draw(screen.view, drawn.data(),
                    hd_frame_between(kept.state, screen.frame, fraction));
        return drawn.data();
    }
    // Reached when the frames cannot be mixed.
    if (at == kept.frame && same_size && fraction == 0)
        return kept.picture.data();
    of_kept = false;
    return screen.pixels.data();
}

/*
 * Carries out the window's own actions on the run as it stands: the key log's script, the frame
 * shown and the options are gathered into one moment, from which the screenshot's texts and the
 * copied command and link are made. Each action reports through say(); only copy_moment touches
 * the run, by pausing it.
 */
#include "host/window_actions.h"

#include "capture/screenshot.h"
#include "host/moment.h"
#include "host/osd.h"
#include "host/time_controls.h"
#include "pc/machine.h"
#include "study/key_log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <iterator>

namespace {

// `look` must have an entry in picture_looks, since the search result is dereferenced without a
// test for the end.
const named_look &named(picture_look look) {
    return *std::find_if(std::begin(picture_looks), std::end(picture_looks),
                         [look](const named_look &entry) { return entry.look == look; });
}

// The moment shown; a look is named only when it is not the default, as the page's link does.
moment moment_shown(picture_look look, bool hd) {
    moment at;
    at.keys = key_log_script();
    at.frame = time_controls_shown();
    if (look != pc_options{}.look)
        at.look = named(look).name;
    at.seed = options().seed;
    // The data directory is named only when no seed is given.
    if (at.seed.empty())
        at.data_dir = options().data_dir;
    at.hd = hd;
    return at;
}

void say(const std::string &text) {
    osd_say(text, static_cast<double>(SDL_GetTicks64()));
}

} // namespace

void save_window_screenshot(picture_look look, bool hd) {
    std::string error;
    const std::string dir = capture_folder(capture_kind::screenshot, error);
    std::string path;
    // Without a folder the saving is skipped, so both failures are reported by the one branch
    // below.
    if (error.empty()) {
        const moment at = moment_shown(look, hd);
        const std::vector<text_chunk> texts = {{"Software", "vuelo " VUELO_VERSION},
                                               {"frame", std::to_string(at.frame)},
                                               {"keys", at.keys},
                                               {"link", moment_link(at)}};
        path = save_screenshot(dir, at.frame, machine.video_memory, machine.dac, texts, error);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "vuelo: %s\n", error.c_str());
        say(error);
        return;
    }
    std::fprintf(stderr, "vuelo: saved %s\n", path.c_str());
    // Split at the last slash, /a/b/shot.png gives the name shot.png and the folder /a/b, which
    // home_short then takes.
    const std::size_t slash = path.rfind('/');
    say("saved " + path.substr(slash + 1) + " in " + home_short(path.substr(0, slash)));
}

void copy_moment(picture_look look, bool hd) {
    time_controls_pause(true);
    const moment at = moment_shown(look, hd);
    const std::string text = moment_command(at) + "  # the page: " + moment_link(at);
    std::fprintf(stderr, "vuelo: frame %ld: %s\n", at.frame, text.c_str());
    if (SDL_SetClipboardText(text.c_str()) == 0)
        say("copied the command and the link of frame " + std::to_string(at.frame));
    else
        say("no clipboard; frame " + std::to_string(at.frame) + ": " + text);
}

picture_look next_look(picture_look look) {
    const named_look *at = &named(look);
    // `at` points into picture_looks itself, so the following look is one step on; after the last
    // entry it starts again at the first.
    const named_look &next = at + 1 == std::end(picture_looks) ? picture_looks[0] : at[1];
    say(std::string("look: ") + next.name);
    return next.look;
}

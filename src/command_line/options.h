// The host's command line.
#pragma once

#include "command_line/scripts.h"
#include "mode13h.h"
#include "view/hd_view.h"

#include <string>
#include <vector>

// How the window scales the 320 x 200 picture up: nearest to a whole multiple and then smoothly
// to the window's size, so every row is equally tall (sharp); nearest alone (pixels); sharp with
// scanlines and a shadow mask (crt).
enum class picture_look { sharp, pixels, crt };
// The looks by their names on the command line, in the order the window's F9 goes through them.
struct named_look {
    const char *name;
    picture_look look;
};
inline constexpr named_look picture_looks[] = {
    {"sharp", picture_look::sharp}, {"pixels", picture_look::pixels}, {"crt", picture_look::crt}};

struct pc_options {
    bool headless = false;
    std::string data_dir;
    std::string seed;      // --seed (or the moment's), in decimal: the data set is its; else empty
    std::string start_dir; // where the program was started; empty when it is gone
    std::string capture_dir;        // --capture-dir, where screenshots go; empty when not given
    std::vector<scripted_key> keys; // in the order they are typed
    long frames = 0;                // 0: no limit
    long pause_at = 0;              // the first frame shown, paused; 0: frame 1, running
    std::vector<frame_range> dumps;
    std::string dump_dir = ".";
    bool dump_raw = false;
    int scale = 3;
    bool aspect = true; // show mode 13h pixels 1.2 times as tall as wide, as a 4:3 monitor did
    bool fullscreen = false;
    picture_look look = picture_look::sharp;
    int fps = refresh_rate;    // 0: as fast as possible
    bool vsync = false;        // one frame per display refresh instead of fps
    std::string record;        // recording to write (.gif, .mp4, .mkv), empty for none
    bool high_quality = false; // --quality high: .mp4 at the codec's quality, with no cap on size
    bool record_look = false;  // the .mp4 drawn in the window's look, not nearest-neighbour
    bool overwrite = false;    // outputs may replace files that are there (-y)
    std::vector<inspected_pixel> inspects; // pixels whose record goes to inspect.jsonl
    std::string save_keys; // where the key log goes as a --keys script, empty for nowhere
    bool timedemo = false;
    int jobs = 1;    // threads that encode recordings and dumps; 1: the demo's own
    bool hd = false; // --view hd: the hd view's pictures are output, at this size
    int hd_width = hd_default_width, hd_height = hd_default_height;
    int record_fps = 60; // the hd view's recordings: pictures a second of demo time
};

// Parses and checks the options once, at power-on, with paths made absolute from the starting
// directory, and keeps them as this run's options. A bad option prints one line on standard error
// and ends the program with status 2. Whether --record names a format is the captures' to check.
const pc_options &parse_options(int argc, char **argv);
// This run's options: the defaults until they are parsed.
const pc_options &options();

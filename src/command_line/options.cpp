#include "command_line/options.h"

#include "command_line/data_dir.h"
#include "command_line/help_format.h"
#include "command_line/view_option.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

pc_options run_options;

[[noreturn]] void bad_option(const std::string &message) {
    std::fprintf(stderr, "vuelo: %s\n", message.c_str());
    std::exit(2);
}

void check(const std::string &error) {
    if (!error.empty())
        bad_option(error);
}

// The dump directory is made now, so a run never gets far before it finds it cannot write.
void prepare_dump_dir(const std::string &dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir))
        bad_option("cannot create dump directory '" + dir + "'" +
                   (error ? ": " + error.message() : ""));
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        bad_option("cannot write to dump directory '" + dir + "'");
}

// The directory the program was started in, empty when it has been removed meanwhile.
std::string start_dir() {
    std::error_code error;
    const fs::path dir = fs::current_path(error);
    return error ? "" : dir.string();
}

// `path` made absolute from the starting directory; `option` names it in the errors.
std::string absolute_path(const std::string &path, const std::string &start,
                          const std::string &option) {
    if (path.empty())
        bad_option(option + " takes a path, not an empty name");
    if (fs::path(path).is_absolute())
        return fs::path(path).lexically_normal().string();
    if (start.empty())
        bad_option("the current directory no longer exists, so " + option + " '" + path +
                   "' must be an absolute path");
    return (fs::path(start) / path).lexically_normal().string();
}

// A directory given on the command line that must be there already.
void check_directory(const std::string &dir, const std::string &what) {
    std::error_code error;
    const auto status = fs::status(dir, error);
    if (!fs::exists(status))
        bad_option(what + " '" + dir + "' does not exist");
    if (!fs::is_directory(status))
        bad_option(what + " '" + dir + "' is not a directory");
}

// The --data option's help: the directories read without it, in the order they are tried.
std::string data_help() {
    const std::string installed = installed_data_dir();
    std::error_code error;
    const std::string where = installed.empty() ? "none found"
                              : fs::is_directory(installed, error)
                                  ? installed
                                  : installed + ", not there in this build";
    return "Directory holding the eight data files. Without it vuelo reads the current directory "
           "when it holds all eight, else the set installed with it (" +
           where +
           "), else the current directory, where the demo names the first file it misses. "
           "vuelo-data DIR makes a set.";
}

} // namespace

const pc_options &options() {
    return run_options;
}

const pc_options &parse_options(int argc, char **argv) {
    pc_options &options = run_options;
    std::vector<std::string> inspects;
    std::string keys, frames, pause_at, dumps, fps = std::to_string(refresh_rate);

    std::string look = "sharp";

    CLI::App app{"vuelo: a terrain flight and a waving picture, as they ran in VGA mode 13h.\n"
                 "It reads eight data files (see --data) and opens a window, or runs headless "
                 "with --headless.",
                 "vuelo"};
    use_manual_help(app);
    app.set_version_flag("--version", "vuelo " VUELO_VERSION);
    app.add_flag("--headless", options.headless,
                 "No window: frames stay in memory and time is virtual (default: a window)");
    app.add_option("--data", options.data_dir, data_help())->type_name("DIR");
    app.add_option("--keys", keys,
                   "Keys to type, comma-separated KEY@FRAME: KEY is 0xHH, esc, enter, space, "
                   "amp, middot, iquest or one printable character; it is typed once frame "
                   "FRAME has been shown (0: before the start); default: none")
        ->type_name("SCRIPT");
    app.add_option("--frames", frames, "End the run right after frame N (default: no limit)")
        ->type_name("N");
    app.add_option("--pause-at", pause_at,
                   "Go to frame N on virtual time, showing nothing before it, and show it paused "
                   "(F5 plays on); with --headless the run ends after it (default: none)")
        ->type_name("N");
    app.add_option("--dump-frames", dumps,
                   "Frames to save as frame-NNNNNN.png, like 1,2,40,100-110 (default: none)")
        ->type_name("LIST");
    app.add_option("--dump-dir", options.dump_dir,
                   "Directory for saved frames, made if missing (default: the current directory)")
        ->type_name("DIR");
    app.add_flag("--dump-raw", options.dump_raw,
                 "Also save frame-NNNNNN.vga (64,000 bytes) and frame-NNNNNN.dac (768 bytes)");
    app.add_option("--scale", options.scale,
                   "Window size as a multiple of 320 x 200, 1 to 16, at most what the display "
                   "has room for (default 3)")
        ->type_name("N")
        ->check(CLI::Range(1, 16).description(""));
    app.add_flag(
        "--no-aspect", [&](std::int64_t) { options.aspect = false; },
        "Square pixels (default: 4:3, each pixel 1.2 times as tall as wide)");
    app.add_flag("--fullscreen", options.fullscreen,
                 "Start in full screen (default: a window; Alt+Enter toggles)");
    const std::map<std::string, picture_look> looks = {{"sharp", picture_look::sharp},
                                                       {"pixels", picture_look::pixels},
                                                       {"crt", picture_look::crt}};
    app.add_option("--look", look,
                   "How the window scales the picture: sharp (the default) keeps every pixel row "
                   "equally tall, with soft edges where the size is not a whole multiple; pixels "
                   "scales by nearest pixel alone, some rows a screen row taller than others; crt "
                   "adds scanlines and a shadow mask")
        ->type_name("sharp|pixels|crt");
    app.add_option("--capture-dir", options.capture_dir,
                   "Directory for F12's screenshots (default: the current directory)")
        ->type_name("DIR");
    app.add_option("--fps", fps,
                   "Frames a second: N, 0 for as fast as possible, or vsync for one frame per "
                   "display refresh; with --headless it only sets the timing of --record "
                   "(default 70)")
        ->type_name("N|vsync");
    app.add_option("--record", options.record,
                   "Write the run as an animated GIF (FILE.gif), H.264 video at the window's "
                   "size (FILE.mp4) or lossless video (FILE.mkv) (default: no recording)")
        ->type_name("FILE");
    std::string quality = "share";
    app.add_option("--quality", quality,
                   "For .mp4: share (at most 8 Mbit/s, so a 10-second clip is under 10 MB) or "
                   "high (every frame close to the screen, about three times the size)")
        ->type_name("share|high")
        ->check(CLI::IsMember({"share", "high"}))
        ->capture_default_str();
    app.add_option("--save-keys", options.save_keys,
                   "When the run ends, however it ends, write every key it was given as a --keys "
                   "script to FILE, so --headless --keys \"$(cat FILE)\" gives the same frames")
        ->type_name("FILE");
    app.add_option("--inspect", inspects,
                   "Once frame FRAME has been shown, add how pixel (X, Y) was drawn, as one JSON "
                   "line, to inspect.jsonl in the dump directory (written when the run ends); "
                   "may be given many times")
        ->type_name("FRAME:X,Y")
        ->allow_extra_args(false);
    app.add_flag("--timedemo", options.timedemo,
                 "At the end, print frames, seconds and frames a second of each scene; runs "
                 "as fast as possible unless --fps is given, on one thread");
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--jobs", options.jobs,
                   "Threads that encode the recording and the dumped frames, beside the demo; "
                   "1 does it all on the demo's thread (default: one per core, " +
                       std::to_string(cores) + " here; 1 with --timedemo)")
        ->type_name("N")
        ->check(CLI::Range(1, 256).description(""));

    std::string view = "exact", size;
    app.add_option("--view", view,
                   "exact (the default): the 320 x 200 frame; hd: the same flight and wave drawn "
                   "at --size with square pixels, output in its place (dumps' pictures, "
                   "recordings); not the original's picture")
        ->type_name("exact|hd");
    app.add_option("--size", size,
                   "The hd view's size in pixels, up to 7680x4320 (default 1920x1080)")
        ->type_name("WxH");

    parse_or_exit(app, argc, argv);

    check(parse_view(view, app.count("--size") ? &size : nullptr, options));

    options.high_quality = quality == "high";
    if (app.count("--keys"))
        check(parse_key_script(keys, options.keys));
    std::stable_sort(
        options.keys.begin(), options.keys.end(),
        [](const scripted_key &a, const scripted_key &b) { return a.frame < b.frame; });
    if (app.count("--frames"))
        check(parse_frame_number(frames, 1, options.frames));
    if (app.count("--pause-at"))
        check(parse_frame_number(pause_at, 1, options.pause_at));
    if (app.count("--dump-frames"))
        check(parse_frame_list(dumps, options.dumps));
    for (const auto &text : inspects) {
        inspected_pixel pixel{};
        check(parse_inspected_pixel(text, pixel));
        options.inspects.push_back(pixel);
    }
    if (fps == "vsync") {
        options.vsync = true;
        options.fps = 0;
    } else {
        long rate = 0;
        if (!parse_frame_number(fps, 0, rate).empty() || rate > 1000)
            bad_option("--fps takes 0 to 1000 frames a second or vsync, not '" + fps + "'");
        options.fps = static_cast<int>(rate);
    }
    if (options.timedemo && !app.count("--fps"))
        options.fps = 0;
    // A timedemo measures the demo as it runs, on one thread, outputs and all.
    if (options.timedemo && options.jobs > 1)
        bad_option("--timedemo runs on one thread, so it takes no --jobs above 1");
    if (!app.count("--jobs") && !options.timedemo)
        options.jobs = cores;

    if (const auto chosen = looks.find(look); chosen != looks.end())
        options.look = chosen->second;
    else
        bad_option("--look is sharp, pixels or crt, not '" + look + "'; " + try_help("vuelo"));

    const std::string start = start_dir();
    if (app.count("--record"))
        options.record = absolute_path(options.record, start, "--record");
    if (app.count("--dump-dir") || !options.dumps.empty() || !options.inspects.empty())
        options.dump_dir = absolute_path(options.dump_dir, start, "--dump-dir");
    if (app.count("--save-keys"))
        options.save_keys = absolute_path(options.save_keys, start, "--save-keys");
    if (!options.dumps.empty() || !options.inspects.empty())
        prepare_dump_dir(options.dump_dir);
    if (app.count("--capture-dir")) {
        options.capture_dir = absolute_path(options.capture_dir, start, "--capture-dir");
        check_directory(options.capture_dir, "capture directory");
    } else {
        options.capture_dir = start;
    }
    if (app.count("--data")) {
        options.data_dir = absolute_path(options.data_dir, start, "--data");
        check_directory(options.data_dir, "data directory");
    } else if (start.empty()) {
        bad_option("the current directory no longer exists; give --data DIR as an absolute path");
    } else {
        options.data_dir = default_data_dir();
    }
    return options;
}

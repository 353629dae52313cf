#include "command_line/options.h"

#include "command_line/data_dir.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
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

} // namespace

const pc_options &options() {
    return run_options;
}

const pc_options &parse_options(int argc, char **argv) {
    pc_options &options = run_options;
    std::string keys, frames, pause_at, dumps, fps = std::to_string(refresh_rate);

    CLI::App app{"vuelo: a terrain flight and a waving picture, as they ran in VGA mode 13h.\n"
                 "Reads its eight data files from the current directory when it holds them, "
                 "else from the set installed with it (or --data DIR).",
                 "vuelo"};
    app.set_version_flag("--version", "vuelo " VUELO_VERSION);
    app.add_flag("--headless", options.headless,
                 "No window: frames stay in memory and time is virtual (default: a window)");
    app.add_option("--data", options.data_dir,
                   "Directory holding the eight data files (default: the current directory when it "
                   "holds all eight, else the installed set " +
                       installed_data_dir() + ")")
        ->type_name("DIR");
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
    app.add_option("--dump-dir", options.dump_dir, "Directory for saved frames")
        ->type_name("DIR")
        ->capture_default_str();
    app.add_flag("--dump-raw", options.dump_raw,
                 "Also save frame-NNNNNN.vga (64,000 bytes) and frame-NNNNNN.dac (768 bytes)");
    app.add_option("--scale", options.scale, "Window size as a multiple of 320 x 200")
        ->type_name("N")
        ->check(CLI::Range(1, 16))
        ->capture_default_str();
    app.add_flag(
        "--no-aspect", [&](std::int64_t) { options.aspect = false; },
        "Square pixels (default: 4:3, each pixel 1.2 times as tall as wide)");
    app.add_flag("--fullscreen", options.fullscreen,
                 "Start in full screen (default: a window; Alt+Enter toggles)");
    app.add_option("--fps", fps,
                   "Frames a second: N, 0 for as fast as possible, or vsync for one frame per "
                   "display refresh; with --headless it only sets the timing of --record")
        ->type_name("N|vsync")
        ->capture_default_str();
    app.add_option("--record", options.record,
                   "Write the run as an animated GIF (FILE.gif), H.264 video at the window's "
                   "size (FILE.mp4) or lossless video (FILE.mkv) (default: no recording)")
        ->type_name("FILE");
    app.add_option("--save-keys", options.save_keys,
                   "When the run ends, however it ends, write every key it was given as a --keys "
                   "script to FILE, so --headless --keys \"$(cat FILE)\" gives the same frames")
        ->type_name("FILE");
    app.add_flag("--timedemo", options.timedemo,
                 "At the end, print frames, seconds and frames a second of each scene; runs "
                 "as fast as possible unless --fps is given, on one thread");
    const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    app.add_option("--jobs", options.jobs,
                   "Threads that encode the recording and the dumped frames, beside the demo; "
                   "1 does it all on the demo's thread (default: one per core, " +
                       std::to_string(cores) + " here; 1 with --timedemo)")
        ->type_name("N")
        ->check(CLI::Range(1, 256));

    try {
        app.parse(argc, argv);
    } catch (const CLI::Success &help_or_version) {
        std::exit(app.exit(help_or_version));
    } catch (const CLI::ParseError &error) {
        bad_option(error.what());
    }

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

    options.start_dir = fs::current_path().string();
    if (!options.record.empty())
        options.record = fs::absolute(options.record).lexically_normal().string();

    if (!options.save_keys.empty())
        options.save_keys = fs::absolute(options.save_keys).lexically_normal().string();
    options.dump_dir = fs::absolute(options.dump_dir).lexically_normal().string();
    if (!options.dumps.empty())
        prepare_dump_dir(options.dump_dir);
    if (!options.data_dir.empty() && !fs::is_directory(options.data_dir))
        bad_option("data directory '" + options.data_dir + "' does not exist");
    if (options.data_dir.empty())
        options.data_dir = default_data_dir();
    return options;
}

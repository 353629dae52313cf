/*
 * Turns the command line into a checked pc_options. CLI11 splits the arguments, and keys and frame
 * numbers are first taken as plain text, then given to parsers that return a message, empty when
 * the text is good. A bad value ends the program in bad_option, so the caller only gets options
 * that passed.
 */
#include "options.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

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
    // The directory test decides, not the error code, which only adds a reason to the message.
    if (!fs::is_directory(dir))
        bad_option("cannot create dump directory '" + dir + "'" +
                   (error ? ": " + error.message() : ""));
    // Creating a file in a directory takes search permission as well as write permission.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        bad_option("cannot write to dump directory '" + dir + "'");
}

} // namespace

pc_options parse_options(int argc, char **argv) {
    pc_options options;
    std::string keys, frames, dumps;

    CLI::App app{"vuelo: a terrain flight and a waving picture, as they ran in VGA mode 13h.\n"
                 "Reads its eight data files from the current directory (or --data DIR).",
                 "vuelo"};
    app.add_flag("--headless", options.headless,
                 "No window: frames stay in memory and time is virtual");
    app.add_option("--data", options.data_dir,
                   "Directory holding the eight data files (default: the current directory)");
    app.add_option("--keys", keys,
                   "Keys to type, comma-separated KEY@FRAME: KEY is 0xHH, esc, enter, space, "
                   "amp, middot, iquest or one printable character; it is typed once frame "
                   "FRAME has been shown (0: before the start)");
    app.add_option("--frames", frames, "End the run right after frame N (default: no limit)");
    app.add_option("--dump-frames", dumps,
                   "Frames to save as frame-NNNNNN.png, like 1,2,40,100-110");
    app.add_option("--dump-dir", options.dump_dir, "Directory for saved frames")
        ->capture_default_str();
    app.add_flag("--dump-raw", options.dump_raw,
                 "Also save frame-NNNNNN.vga (64,000 bytes) and frame-NNNNNN.dac (768 bytes)");

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp &) {
        // A request for help also arrives as an exception; it derives from ParseError, so it must
        // be caught first to end with status 0 instead of 2.
        std::fputs(app.help().c_str(), stdout);
        std::exit(0);
    } catch (const CLI::ParseError &error) {
        bad_option(error.what());
    }

    // Testing for the option, not for its text, sends an explicitly empty value to the parser too.
    if (app.count("--keys"))
        check(parse_key_script(keys, options.keys));
    // Typing stops at the first key that is not yet due, so the list must be in frame order. The
    // stable sort keeps keys of one frame as listed: b@5, a@2, c@5 becomes a, b, c.
    std::stable_sort(options.keys.begin(), options.keys.end(),
                     [](const scripted_key &a, const scripted_key &b) { return a.frame < b.frame; });
    if (app.count("--frames"))
        check(parse_frame_number(frames, 1, options.frames));
    if (app.count("--dump-frames"))
        check(parse_frame_list(dumps, options.dumps));

    // pc_power_on changes to the data directory later, and a relative path would then lead there.
    // Started in /work, "out/../shots" becomes /work/shots.
    options.dump_dir = fs::absolute(options.dump_dir).lexically_normal().string();
    if (!options.dumps.empty())
        prepare_dump_dir(options.dump_dir);
    if (!options.data_dir.empty() && !fs::is_directory(options.data_dir))
        bad_option("data directory '" + options.data_dir + "' does not exist");
    return options;
}

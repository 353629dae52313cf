/*
 * Turns the command line, an optional config file and an optional shared moment into the one
 * record that options() hands out. A table of rows registers most options, parse_or_exit runs the
 * library over them, and the values come back as text that parse_options checks one by one. Small
 * lambdas look a value up, in the moment first and then in what the library holds, and know how to
 * name its source in a message. Output and data directories come last, when the options that
 * decide on them are known. A failed check prints one line and ends the program with status 2.
 */
#include "command_line/options.h"

#include "command_line/config_file.h"
#include "command_line/data_dir.h"
#include "command_line/help_format.h"
#include "command_line/key_file.h"
#include "command_line/moment_link.h"
#include "command_line/quoted.h"
#include "command_line/seed_set.h"
#include "command_line/view_option.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unistd.h>
#ifdef __linux__
#include <sched.h>
#endif

namespace fs = std::filesystem;

namespace {

// The single record of the process: parse_options resets and fills it, and both public functions
// return a reference to it, so a second parse changes what earlier holders of the reference see.
pc_options run_options;

// Being noreturn, it lets the checks below carry on without an else or a return after it. The
// message goes through printable() because it often quotes what the user typed.
[[noreturn]] void bad_option(const std::string &message) {
    std::fprintf(stderr, "vuelo: %s\n", printable(message).c_str());
    std::exit(2);
}

// The dump directory is made now, so a run never gets far before it finds it cannot write.
void prepare_dump_dir(const std::string &dir) {
    // Two codes, because making the directory and looking at it can each fail. Whether a directory
    // is there afterwards decides, not the first code; the message then gives the first of the two
    // that is set.
    std::error_code error, is_error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir, is_error))
        bad_option("cannot create dump directory " + in_quotes(dir) +
                   (error || is_error ? ": " + (error ? error : is_error).message() : ""));
    // Creating a file in a directory needs both write and search permission on it, hence the two
    // bits.
    if (access(dir.c_str(), W_OK | X_OK) != 0)
        bad_option("cannot write to dump directory " + in_quotes(dir));
}

// The directory the program was started in, empty when it has been removed meanwhile.
std::string start_dir() {
    // The error_code form reports a removed directory as a value instead of throwing; callers
    // treat the empty string as "no starting point" and then accept absolute paths only.
    std::error_code error;
    const fs::path dir = fs::current_path(error);
    return error ? "" : dir.string();
}

// `path` made absolute from the starting directory; `option` names it in the errors.
std::string absolute_path(const std::string &path, const std::string &start,
                          const std::string &option) {
    // Refused before anything else, since joining an empty name to the starting directory would
    // quietly give that directory itself.
    if (path.empty())
        bad_option(option + " takes a path, not an empty name");
    if (fs::path(path).is_absolute())
        return fs::path(path).lexically_normal().string();
    // Only a relative path needs the starting directory, so a removed one stops the run here and
    // not for absolute paths.
    if (start.empty())
        bad_option("the current directory no longer exists, so " + option + " '" + path +
                   "' must be an absolute path");
    // From /home/u, ../out/./a.mp4 becomes /home/out/a.mp4. The ".." is resolved in the text
    // alone, without following symbolic links on the disk.
    return (fs::path(start) / path).lexically_normal().string();
}

// A directory given on the command line that must be there already.
void check_directory(const std::string &dir, const std::string &what) {
    std::error_code error;
    // One look at the disk answers both questions below, and a symbolic link to a directory counts
    // as that directory.
    const auto status = fs::status(dir, error);
    if (!fs::exists(status))
        bad_option(what + " '" + dir + "' does not exist");
    if (!fs::is_directory(status))
        bad_option(what + " '" + dir + "' is not a directory");
}

// The --data option's help: the directories read without it, in the order they are tried.
std::string data_help() {
    // Built afresh at each parse, since the answer depends on where the executable lies. It only
    // tells whether each directory exists, not whether the set in it is complete.
    std::error_code error;
    std::string where;
    for (const std::string &dir : data_dirs_beside_program())
        where += (where.empty() ? "" : ", else ") + dir +
                 (fs::is_directory(dir, error) ? "" : " (not there)");
    return "Directory holding the eight data files. Without it vuelo reads the current directory "
           "when it holds all eight, else the set beside the program: " +
           (where.empty() ? std::string("none found") : where) +
           "; else the current directory, where the demo names the first file it misses. "
           "vuelo-data DIR makes a set.";
}

// What --help shows after the options: the keys, and a few runs to start from.
const char *const help_footer = R"(Keys in the window:
  F1 F2 F3    shading mode 1, 2, 3 (the demo's keys: middot, & or Alt+L, iquest)
  Esc         end the flight and start the wave; any key ends the wave
  F5          pause and play on; paused, Right and Left go a frame, Page Down
              and Page Up a second, Home to the first frame
  F7          slow motion: 1/2, 1/4, then the run's pace again
  F8          fast forward, and back to the run's pace
  F9          the next look: sharp, pixels, crt
  F6          copy the moment shown: its command line and the page's link
  F4          the hd view and back: drawn at the window's own size, between
              the demo's frames at the display's refresh (not the original's)
  F12         save the screen as vuelo-NNNNNN.png (NNNNNN: the frame)
  F10         start recording the frame shown on as vuelo-NNNNNN.mp4 (.gif
              without video; --record's format when given); F10 again stops
              it, or stops --record's
  Tab         show or hide the status line over the picture
  Alt+Enter   full screen
  Ctrl+C      end the program

Examples:
  vuelo --look crt --fullscreen
        the flight in full screen, drawn as a VGA monitor showed it
  vuelo --seed 7 --pause-at 1500
        another landscape, the vuelo-data --seed 7 set, paused at frame 1500
  vuelo --headless --frames 700 --keys esc@500 --record demo.mp4
        ten seconds, with the wave from frame 500, as a video, with no window
)";

// Every option, once, in the order --help lists them: its name, the name of its value in --help
// and what it takes in its messages' words (finishing "--scale takes ..."), or for a switch the
// flag it sets; whether a config file may set it (the standing preferences, not keys, frames or
// what belongs to one run); and its help.
struct option_row {
    // `set` tells the two kinds of row apart: null for an option that takes a value, and otherwise
    // the flag the library writes to. A switch leaves `value` and `takes` empty.
    const char *name, *value, *takes;
    bool *set;
    bool in_config;
    std::string help;
};

// Written to follow "takes" in a message, as refuse() puts them together; the limits named here
// have to agree with those the parsing functions apply.
const char *const frame_words = "a frame number from 1 to 2147483647";
const char *const seed_words = "a whole decimal number from 0 to 18446744073709551615";

// The cores this process may run on: a program started on fewer (taskset, a container's share)
// runs no more threads than it has cores.
int usable_cores() {
#ifdef __linux__
    cpu_set_t allowed;
    // When the call fails, the count of the hardware below is used instead. The lower bound of 1
    // keeps the result usable as a number of threads.
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        return std::max(1, CPU_COUNT(&allowed));
#endif
    // hardware_concurrency may return 0 when the count is not known, so it too is raised to 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

// Before the first parse_options this gives the defaults of pc_options.
const pc_options &options() {
    return run_options;
}

// Comes back only when every check has passed; --help, --version and any error end the process
// from inside. The order of the steps matters: the moment is read before the options it may stand
// for, the view before --record-fps, and the seed and the starting directory before the data
// directory.
const pc_options &parse_options(int argc, char **argv) {
    // From the defaults, whatever a program run before in this process parsed.
    pc_options &options = run_options = pc_options{};
    // Needed before the table is built, since the help of --jobs quotes the number; it is also the
    // default for --jobs further down.
    const int cores = usable_cores();
    // These two have no field of their own in the record: the first is turned round into `aspect`,
    // and the second only steers the reading of the config file.
    bool no_aspect = false, no_config = false;
    // Leaves the row's flag pointer null, which is how the registering loop knows that a value
    // follows the name.
    const auto value = [](const char *name, const char *value, const char *takes, bool in_config,
                          std::string help) {
        return option_row{name, value, takes, nullptr, in_config, std::move(help)};
    };
    // The library writes through `set` during the parse, so it must point to something that lives
    // until then: a field of the record or a local of parse_options.
    const auto flag = [](const char *name, bool *set, bool in_config, std::string help) {
        return option_row{name, "", "", set, in_config, std::move(help)};
    };
    // Read twice below: once to register each option, and once to collect the names a config file
    // may set for the help of --config.
    const std::vector<option_row> rows = {
        flag("headless", &options.headless, false,
             "No window: frames stay in memory and time is virtual (default: a window)"),
        value("data", "DIR", "a directory", false, data_help()),
        value("seed", "N", seed_words, false,
              "Fly the data set that vuelo-data DIR --seed N makes, made once into the cache "
              "directory ($XDG_CACHE_HOME/vuelo/seed-N, ~/.cache/vuelo/seed-N) and reused after"),
        value(
            "moment", "LINK", "the page's Share link (http:// or https://) or its query", false,
            "Open a moment the page shared, #seed=N&keys=SCRIPT&pause-at=F (or ?seed=...; with "
            "look= and "
            "view=exact|hd if it says so): its seed's data set and its keys, paused at its frame"),
        value("keys", "SCRIPT", "KEY@FRAME items separated by commas, or @FILE", false,
              "Keys to type, comma-separated KEY@FRAME: KEY is 0xHH, esc, enter, space, amp, "
              "middot, iquest or one printable character; it is typed once frame FRAME has been "
              "shown (0: before the start); @FILE reads the script from FILE, as --save-keys "
              "writes it, however long; default: none"),
        value("frames", "N", frame_words, false,
              "End the run right after frame N (default: no limit)"),
        value("pause-at", "N", frame_words, false,
              "Go to frame N on virtual time, showing nothing before it, and show it paused (F5 "
              "plays on); with --headless the run ends after it (default: none)"),
        value("dump-frames", "LIST", "frames like 1,2,40,100-110", false,
              "Frames to save as frame-NNNNNN.png, like 1,2,40,100-110 (default: none)"),
        value("dump-dir", "DIR", "a directory", false,
              "Directory for saved frames, made if missing (default: the current directory)"),
        flag("dump-raw", &options.dump_raw, false,
             "Also save frame-NNNNNN.vga (64,000 bytes) and frame-NNNNNN.dac (768 bytes)"),
        value("scale", "N", "a whole number from 1 to 16", true,
              "Window size as a multiple of 320 x 200, 1 to 16, at most what the display has "
              "room for (default 3)"),
        flag("no-aspect", &no_aspect, true,
             "Square pixels (default: 4:3, each pixel 1.2 times as tall as wide)"),
        flag("fullscreen", &options.fullscreen, true,
             "Start in full screen (default: a window; Alt+Enter toggles)"),
        value("look", "sharp|pixels|crt", "sharp, pixels or crt", true,
              "How the window scales the picture: sharp (the default) keeps every pixel row "
              "equally tall, with soft edges where the size is not a whole multiple; pixels "
              "scales by nearest pixel alone, some rows a screen row taller than others; crt "
              "adds scanlines and a shadow mask"),
        value("capture-dir", "DIR", "a directory", true,
              "Directory for F12's screenshots and F10's recordings (default: the current "
              "directory; started without a terminal, as from the desktop, the vuelo folder of "
              "the pictures folder, or of the videos folder for recordings)"),
        value("fps", "N|vsync", "a whole number of frames a second from 0 to 1000, or vsync", true,
              "Frames a second: N, 0 for as fast as possible, or vsync for one frame per display "
              "refresh; with --headless it only sets the timing of --record (default 70)"),
        value("record", "FILE", "a file name", false,
              "Write the run as an animated GIF (FILE.gif), H.264 video at the window's size "
              "(FILE.mp4) or lossless video (FILE.mkv) (default: no recording)"),
        value("quality", "share|high", "share or high", true,
              "For .mp4: share (at most 8 Mbit/s, so a 10-second clip is under 10 MB, or 11 in "
              "the hd view; the default) or high (every frame close to the screen, about three "
              "and a half times the size)"),
        value("view", "exact|hd", "exact or hd", true,
              "exact (the default): the 320 x 200 frame; hd: the same flight and wave drawn at "
              "--size with square pixels, output in its place (dumps' pictures, recordings); not "
              "the original's picture"),
        value("size", "WxH", "a size WIDTHxHEIGHT up to 7680x4320", true,
              "The hd view's size in pixels, up to 7680x4320 (default 1920x1080)"),
        value("record-fps", "N", "a whole number of pictures a second from 1 to 1000", false,
              "The hd view's recordings: N pictures a second of the demo's time, each drawn "
              "between the demo's frames around it (default 60)"),
        flag("record-look", &options.record_look, false,
             "Draw the .mp4 in the window's --look (default: nearest-neighbour, as pixels)"),
        value("save-keys", "FILE", "a file name", false,
              "When the run ends, however it ends, write every key it was given as a --keys "
              "script to FILE, so --headless --keys @FILE gives the same frames"),
        value("inspect", "FRAME:X,Y", "FRAME:X,Y, a frame and a pixel of the screen", false,
              "Once frame FRAME has been shown, add how pixel (X, Y) was drawn, as one JSON "
              "line, to inspect.jsonl in the dump directory (written when the run ends); may be "
              "given many times"),
        flag("timedemo", &options.timedemo, false,
             "At the end, print frames, seconds and frames a second of each scene; runs as fast "
             "as possible unless --fps is given, on one thread"),
        value("jobs", "N", "a whole number from 1 to 256", true,
              "Threads that draw the landscape and encode the recording and the dumped frames; 1 "
              "does it all on the demo's thread (default: one per core it may run on, " +
                  std::to_string(cores) + " here; 1 with --timedemo)"),
    };

    // The name given last, "vuelo", is what parse_or_exit puts before an error and into its
    // pointer to --help.
    CLI::App app{"vuelo: a terrain flight and a waving picture, as they ran in VGA mode 13h.\n"
                 "It reads eight data files (see --data) and opens a window, or runs headless "
                 "with --headless. Settings kept for every run: --config.",
                 "vuelo"};
    use_manual_help(app);
    app.footer(help_footer);
    // The two strings are joined by the compiler, so VUELO_VERSION has to be a string literal.
    app.set_version_flag("--version", "vuelo " VUELO_VERSION);
    // Keyed with the dashes, as "--scale". Both the parse errors in parse_or_exit and refuse()
    // below take their words from here.
    value_words words;
    for (const option_row &row : rows) {
        const std::string name = std::string("--") + row.name;
        // A switch is bound straight to its flag and is finished once parsed; it needs no words,
        // since it takes no value.
        if (row.set) {
            app.add_flag(name, *row.set, row.help)->configurable(row.in_config);
            continue;
        }
        // No variable is bound, so the text is kept for the checks below. TakeAll keeps repeated
        // values, which lets given() report a repeat in the program's own words. Without extra
        // arguments each mention takes one value: in --keys a@1 b the b is left over and reported
        // as an unknown argument.
        app.add_option(name, row.help)
            ->type_name(row.value)
            ->configurable(row.in_config)
            ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
            ->allow_extra_args(false);
        words[name] = row.takes;
    }
    // Stands outside the table because it has a short name as well, which the rows do not provide
    // for.
    app.add_flag("-y,--overwrite", options.overwrite,
                 "Let --record, --save-keys, the dumped frames and inspect.jsonl replace files "
                 "already there (default: such a run is refused)")
        ->configurable(false);

    // The config file: the default one unless --config names another or --no-config says none.
    auto reader = std::make_shared<config_reader>(app);
    // The app shares the reader, and the local pointer is kept so that origin() can be asked after
    // the parse which line set a value.
    app.config_formatter(reader);
    // A name in the file that matches no option is an error instead of being passed over, so a
    // misspelt setting does not go unnoticed.
    app.allow_config_extras(CLI::config_extras_mode::error);
    const std::string default_config = default_config_file();
    // Found out now but reported only after the parse, because --config or --no-config may make
    // the default file irrelevant. A missing file is the one problem that is tolerated.
    const std::string default_problem =
        default_config.empty() ? config_file_missing : config_file_problem(default_config);
    // Gives "scale, no-aspect, fullscreen, ..." from the rows, so the help follows the table when
    // a row's in_config changes.
    std::string settings;
    for (const option_row &row : rows)
        if (row.in_config)
            settings += (settings.empty() ? "" : ", ") + std::string(row.name);
    // The library gets the default file only when nothing is wrong with it; otherwise an empty
    // name keeps it from opening one, and the problem is dealt with after the parse.
    CLI::Option *config =
        app.set_config("--config", default_problem.empty() ? default_config : "",
                       "Settings for every run, NAME = VALUE a line (" + settings +
                           "), the command line winning over them (default: " +
                           (default_config.empty() ? std::string("none without a home directory")
                                                   : default_config + ", if there") +
                           ")");
    reader->reading(default_config);
    // The check runs as soon as the option is met, ahead of the reading of the file, so the reader
    // knows the path and an unusable file is caught first.
    config->type_name("FILE")->trigger_on_parse()->check(CLI::Validator(
        [&](std::string &path) {
            reader->reading(path);
            // Thrown as a usage_error rather than returned, since reason() prints that type's
            // message as it stands and would replace the library's wording of a failed check.
            if (const std::string problem = config_file_problem(path); !problem.empty())
                throw usage_error("config file " + in_quotes(path) + " " + problem);
            // An empty string tells the library that the value is accepted.
            return std::string();
        },
        ""));
    // --config is not in the table, so its words are added by hand; without them a message would
    // say only that it takes FILE.
    words["--config"] = "a config file";
    app.add_flag_callback(
           "--no-config",
           [&] {
               // Clearing the default works only before the library turns to the config file,
               // which it does after the command line; trigger_on_parse makes this run in time.
               no_config = true;
               config->default_str("");
           },
           "Read no config file")
        ->trigger_on_parse();

    // From here on the command line and the config file have been read and the switches are set,
    // but the values are still unchecked text.
    parse_or_exit(app, argc, argv, words);

    // Each value as it was given, and the subject its messages name: the option, or the config
    // file's line that set it.
    const auto fail = [](const std::string &reason) {
        // For a misused option: adds the pointer to --help. Errors that come from the disk or the
        // surroundings mostly go to bad_option directly. Neither comes back to its caller.
        bad_option(reason + "; " + try_help("vuelo"));
    };
    const auto subject = [&](const std::string &name) {
        // An empty origin means the value did not come from the config file, so the option is
        // named with its dashes; otherwise the message leads with the file's line.
        const std::string line = reader->origin(name);
        return line.empty() ? "--" + name : line + ": " + name;
    };
    const auto given = [&](const std::string &name) -> std::optional<std::string> {
        const CLI::Option *opt = app.get_option("--" + name);
        // No value at all and an empty value differ: the first gives nullopt and leaves the
        // default in place, while --look "" gives an empty text that is then refused.
        if (opt->count() == 0)
            return std::nullopt;
        // --inspect alone may be repeated, and its values are read from the library's list further
        // down.
        if (opt->count() > 1 && name != "inspect")
            fail(subject(name) + " is given " + std::to_string(opt->count()) +
                 " times: give it once");
        return opt->results().front();
    };
    const auto on_command_line = [&](const std::string &name) {
        // The library counts a value from the config file too, so the count alone is not enough;
        // an empty origin singles out what was typed for this run.
        return app.get_option("--" + name)->count() > 0 && reader->origin(name).empty();
    };
    const auto refuse = [&](const std::string &what, const std::string &name,
                            const std::string &text) {
        // `name` comes without dashes and must have an entry in `words`, or at() throws. For
        // --scale 99 the line reads: --scale takes a whole number from 1 to 16, not 99, with the
        // 99 quoted.
        fail(what + " takes " + words.at("--" + name) + ", not " + in_quotes(text));
    };

    if (config->count() > 1)
        fail("--config is given " + std::to_string(config->count()) + " times: give it once");
    if (no_config && config->count() > 0)
        fail("--config names a config file and --no-config says to read none; give one of them");
    // Only matters when the default file would have been used, so --config FILE and --no-config
    // both get past a broken one.
    if (!no_config && config->count() == 0 && !default_problem.empty() &&
        default_problem != config_file_missing)
        fail("config file " + in_quotes(default_config) + " " + default_problem +
             " (--no-config reads none)");

    // A moment's fields stand for the options of the same names, given with it on no command line.
    std::map<std::string, std::string> moment;
    if (const auto link = given("moment")) {
        if (const std::string error = parse_moment_link(*link, moment); !error.empty())
            fail("--moment: " + error);
        // Only options typed for this run clash with the moment. One set in the config file gives
        // way silently, since text() looks in the moment first: look=crt in the link wins over a
        // standing look of sharp.
        for (const auto &field : moment)
            if (on_command_line(field.first))
                fail("--moment gives the " + field.first + " already; leave out --" + field.first);
    }
    // The text of option `name` and what its messages call it, from the moment or as given.
    const auto text =
        [&](const std::string &name) -> std::optional<std::pair<std::string, std::string>> {
        // The pair holds the value and the name its messages use, so a bad seed from a link is
        // blamed on "--moment's seed" and not on an option nobody typed.
        if (const auto field = moment.find(name); field != moment.end())
            return std::make_pair(field->second, "--moment's " + name);
        if (const auto value = given(name))
            return std::make_pair(*value, subject(name));
        return std::nullopt;
    };
    // A whole number from `lowest` to `highest`, as option `name` takes it.
    const auto whole_number = [&](const std::string &name, long lowest, long highest, int &out) {
        // When the option is absent `out` keeps its default and the result is false, which lets
        // callers tell a given value from a default one.
        const auto value = text(name);
        if (!value)
            return false;
        long number = 0;
        // An empty string from parse_frame_number means success. The upper limit is tested before
        // the cast, so the narrowing to int loses nothing with the limits used below, the largest
        // being 1000.
        if (!parse_frame_number(value->first, lowest, number).empty() || number > highest)
            refuse(value->second, name, value->first);
        out = static_cast<int>(number);
        return true;
    };

    // Both are fetched before either is judged, because parse_view settles them together and needs
    // to know whether a size was given at all, which a null pointer tells it.
    const auto view = text("view"), size = text("size");
    // Tested here first so that the message lists the two words; parse_view then sees no other.
    if (view && view->first != "exact" && view->first != "hd")
        refuse(view->second, "view", view->first);
    if (const std::string error =
            parse_view(view ? view->first : "exact", size ? &size->first : nullptr,
                       size ? size->second : "--size", options);
        !error.empty())
        fail(error);
    options.aspect = !no_aspect;
    whole_number("scale", 1, 16, options.scale);
    // True for a number from the config file as well. It is remembered because the default, one
    // thread per core, is filled in only after --timedemo has been considered.
    const bool jobs_given = whole_number("jobs", 1, 256, options.jobs);
    if (const auto quality = text("quality")) {
        if (quality->first != "share" && quality->first != "high")
            refuse(quality->second, "quality", quality->first);
        options.high_quality = quality->first == "high";
    }
    if (const auto keys = text("keys")) {
        // A copy, since a script starting with @ is replaced by the file's text. read_key_file
        // leaves it alone when it fails, so the message can still take the file's name from it.
        std::string script = keys->first;
        // @FILE: the script a --save-keys file holds, however long.
        if (!script.empty() && script[0] == '@')
            if (const std::string error = read_key_file(script.substr(1), script); !error.empty())
                fail(keys->second + ": the key file " + in_quotes(script.substr(1)) + " " + error);
        if (const std::string error = parse_key_script(script, options.keys); !error.empty())
            fail(keys->second + ": " + error);
    }
    // Stable, so keys due at the same frame keep their order: b@5, a@2, c@5 becomes a, b, c.
    std::stable_sort(
        options.keys.begin(), options.keys.end(),
        [](const scripted_key &a, const scripted_key &b) { return a.frame < b.frame; });
    // Both fields are long and take the same check, with 1 as the lowest frame, so one loop fills
    // them through pointers; an option not given leaves its field alone.
    for (const auto &[name, frame] : {std::pair<const char *, long *>{"frames", &options.frames},
                                      {"pause-at", &options.pause_at}})
        if (const auto value = text(name);
            value && !parse_frame_number(value->first, 1, *frame).empty())
            refuse(value->second, name, value->first);
    if (const auto dumps = text("dump-frames"))
        if (const std::string error = parse_frame_list(dumps->first, options.dumps); !error.empty())
            fail(dumps->second + ": " + error);
    // Goes to the library's list directly, since given() would hand back only the first of several
    // values. Neither a moment nor a config file can set this option.
    for (const std::string &inspect : app.get_option("--inspect")->results()) {
        inspected_pixel pixel{};
        if (const std::string error = parse_inspected_pixel(inspect, pixel); !error.empty())
            fail("--inspect: " + error);
        options.inspects.push_back(pixel);
    }
    const auto fps = text("fps");
    if (fps && fps->first == "vsync") {
        // vsync is kept as a flag of its own, with the rate at 0, so a display-paced run and --fps
        // 0 differ by the flag alone.
        options.vsync = true;
        options.fps = 0;
    } else if (fps) {
        long rate = 0;
        // 0 is allowed here, unlike for frame numbers, and 1000 is the last rate taken.
        if (!parse_frame_number(fps->first, 0, rate).empty() || rate > 1000)
            refuse(fps->second, "fps", fps->first);
        options.fps = static_cast<int>(rate);
    }
    // A timedemo measures the demo as it runs, on one thread, outputs and all, as fast as it can
    // unless this run asks for a rate: the config file's standing rate and threads do not count.
    if (options.timedemo && !on_command_line("fps")) {
        // Comes after the parsing above, so a rate from the config file is still checked for
        // errors and then dropped.
        options.fps = 0;
        options.vsync = false;
    }
    // Pictures between the demo's frames are the hd view's; the exact view records its frames.
    if (whole_number("record-fps", 1, 1000, options.record_fps) && !options.hd)
        bad_option("--record-fps times the hd view's recordings; give --view hd, or leave it out "
                   "to record the exact frames");
    // Looks at the command line only: --jobs 8 typed with --timedemo is refused, while a standing
    // jobs = 8 in the config file is simply replaced by 1 just below.
    if (options.timedemo && on_command_line("jobs") && options.jobs > 1)
        bad_option("--timedemo runs on one thread, so it takes no --jobs above 1");
    if (options.timedemo)
        options.jobs = 1;
    else if (!jobs_given)
        options.jobs = cores;
    if (const auto look = text("look")) {
        // The names are compared exactly, case included, with the table that also supplies the
        // look itself.
        const auto chosen =
            std::find_if(std::begin(picture_looks), std::end(picture_looks),
                         [&](const named_look &named) { return look->first == named.name; });
        if (chosen == std::end(picture_looks))
            refuse(look->second, "look", look->first);
        options.look = chosen->look;
    }
    // Optional, because 0 is a valid seed and cannot stand for "none given".
    std::optional<std::uint64_t> seed;
    if (const auto value = text("seed")) {
        std::uint64_t number = 0;
        if (!read_seed(value->first, number).empty())
            refuse(value->second, "seed", value->first);
        seed = number;
        // Written back from the number rather than copied from the text, so that one seed has one
        // spelling in the record.
        options.seed = std::to_string(number);
    }
    // Covers a seed from a moment too, and the message names whichever of the two it was.
    if (seed && app.count("--data"))
        fail(std::string(moment.count("seed") ? "--moment's seed" : "--seed") +
             " picks the data set, so the run takes no --data");

    // Asked once, so every relative path below starts from the same directory.
    const std::string start = options.start_dir = start_dir();
    // Uses given() and not text(), since a moment holds no paths. `out` is untouched when the
    // option is absent, and the result says whether it was there.
    const auto path = [&](const std::string &name, std::string &out) {
        const auto value = given(name);
        if (value)
            out = absolute_path(*value, start, "--" + name);
        return value.has_value();
    };
    path("record", options.record);
    path("save-keys", options.save_keys);
    // The dump directory is made absolute only if it was named or something will be written there,
    // so a run that dumps nothing does not fail because its starting directory is gone.
    const bool dump_dir_given = given("dump-dir").has_value();
    if (dump_dir_given || !options.dumps.empty() || !options.inspects.empty())
        options.dump_dir = absolute_path(dump_dir_given ? *given("dump-dir") : options.dump_dir,
                                         start, "--dump-dir");
    // Naming --dump-dir alone creates nothing; the directory is made only when frames or inspected
    // pixels are to go into it.
    if (!options.dumps.empty() || !options.inspects.empty())
        prepare_dump_dir(options.dump_dir);
    if (const auto capture = text("capture-dir");
        capture && !reader->origin("capture-dir").empty()) {
        // A config file is read from any directory, so its folder is absolute or in the home.
        const char *home = std::getenv("HOME");
        // With HOME as /home/u, ~/shots becomes /home/u and /shots joined. Only "~/" is
        // understood; without HOME such a path falls through to the error below.
        if (capture->first.rfind("~/", 0) == 0 && home)
            options.capture_dir = home + capture->first.substr(1);
        else if (!capture->first.empty() && capture->first[0] == '/')
            options.capture_dir = capture->first;
        else
            fail(capture->second + " takes an absolute path, or one starting with ~/, not " +
                 in_quotes(capture->first));
        options.capture_dir = fs::path(options.capture_dir).lexically_normal().string();
        // The subject goes in front, so a missing folder is reported with the config file's line
        // that named it.
        check_directory(options.capture_dir, capture->second + ": capture directory");
    } else if (capture) {
        // Typed for this run, the folder may be relative and is taken from the starting directory.
        options.capture_dir = absolute_path(capture->first, start, "--capture-dir");
        check_directory(options.capture_dir, "capture directory");
    }
    // The sources are tried in order: a directory given by hand, then the seed's set, and only
    // then the search from the current directory. --data cannot meet a seed here, since that pair
    // was refused above.
    if (path("data", options.data_dir)) {
        check_directory(options.data_dir, "data directory");
    } else if (seed) {
        if (const std::string error = seed_data_dir(*seed, options.data_dir); !error.empty())
            bad_option(error);
    } else if (start.empty()) {
        // The search below begins with the current directory, so it needs one that still exists.
        bad_option("the current directory no longer exists; give --data DIR as an absolute path");
    } else {
        // May be empty, which means staying in the current directory; the call below then gets "."
        // in its place.
        options.data_dir = default_data_dir();
    }
    // A set that a stopped vuelo-data run was moving in is placed first: the demo never reads half
    // of two sets.
    if (const std::string error =
            place_waiting_set(options.data_dir.empty() ? "." : options.data_dir);
        !error.empty())
        bad_option(error);
    return options;
}

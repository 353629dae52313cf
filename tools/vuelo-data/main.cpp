// vuelo-data: makes the eight data files of the demo, from nothing or from the user's images.
#include "data_set.h"
#include "png_image.h"
#include "seed.h"
#include "write_files.h"

#include "capture/output_file.h"
#include "command_line/help_format.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>

namespace {

int fail(const std::string &message) {
    std::fprintf(stderr, "vuelo-data: %s\n", message.c_str());
    return 2;
}

// A signal ends the run as it would have, leaving no file being written behind.
void end_by_signal(int signal) {
    remove_unfinished_outputs();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

int main(int argc, char **argv) {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        std::signal(signal, end_by_signal);
    CLI::App app{"vuelo-data: makes the eight data files that vuelo reads (palettes, height and "
                 "colour maps, the wave picture).",
                 "vuelo-data"};
    app.set_version_flag("--version", "vuelo-data " VUELO_VERSION);
    std::string out_dir;
    data_options options;
    std::string heightmap, picture_path, seed = std::to_string(options.seed);
    app.add_option("OUTDIR", out_dir, "Directory to write the files into (made if missing)")
        ->required();
    use_manual_help(app);
    app.add_option("--seed", seed,
                   "Landscape seed, a whole number from 0 to 18446744073709551615; the same seed "
                   "gives the same files (default 1)")
        ->type_name("N");
    app.add_option("--heightmap", heightmap,
                   "Grey PNG or JPEG of any size to use as the landscape, one tile of it")
        ->type_name("FILE");
    app.add_option("--picture", picture_path,
                   "PNG or JPEG of any size to use as the wave picture (fitted to 200 x 150)")
        ->type_name("FILE");
    parse_or_exit(app, argc, argv);
    if (const std::string error = parse_seed(seed, options.seed); !error.empty())
        return fail(error);
    if (app.count("--heightmap"))
        options.heightmap = heightmap;
    if (app.count("--picture"))
        options.picture = picture_path;

    try {
        write_data_set(make_data_set(options), out_dir);
    } catch (const image_error &error) {
        return fail(error.what());
    } catch (const write_error &error) {
        return fail(error.what());
    }
    return 0;
}

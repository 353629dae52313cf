// vuelo-data: makes the eight data files of the demo, from nothing or from the user's images.
#include "data_set.h"
#include "png_image.h"
#include "seed.h"
#include "write_files.h"

#include "command_line/help_format.h"
#include "command_line/quoted.h"

#include <CLI/CLI.hpp>

#include <csignal>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

namespace {

// A message may hold a name as it was typed: it is printed with no byte that moves a terminal.
int fail(const std::string &message) {
    std::fprintf(stderr, "vuelo-data: %s\n", printable(message).c_str());
    return 2;
}

// What the run made, for the line that ends it.
std::string made_from(const data_options &options) {
    std::string made = "the data set of seed " + std::to_string(options.seed);
    if (options.heightmap)
        made += ", with the heights of " + in_quotes(*options.heightmap);
    if (options.picture)
        made += std::string(options.heightmap ? " and" : ", with") + " the picture " +
                in_quotes(*options.picture);
    return made + (options.heightmap || options.picture ? "," : "");
}

int make_and_write(const data_options &options, const std::string &out_dir) {
    std::vector<std::string> notes;
    const data_set set = make_data_set(options, &notes);
    for (const std::string &note : notes)
        std::fprintf(stderr, "vuelo-data: %s\n", printable(note).c_str());
    write_data_set(set, out_dir);
    std::printf("vuelo-data: wrote %s to %s\n", made_from(options).c_str(),
                in_quotes(out_dir).c_str());
    return 0;
}

} // namespace

int main(int argc, char **argv) {
    // A file past the size limit fails to write (EFBIG), as on a full disk, instead of ending
    // the run with nothing said.
    std::signal(SIGXFSZ, SIG_IGN);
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
    CLI::Option *heightmap_option =
        app.add_option("--heightmap", heightmap,
                       "Grey PNG or JPEG of any size to use as the landscape, one tile of it")
            ->type_name("FILE");
    std::string tile;
    app.add_option("--tile", tile,
                   "Make the --heightmap image repeat without a seam: mirror (the image beside "
                   "its mirror images) or blend (its edges faded into each other)")
        ->type_name("mirror|blend")
        ->check(CLI::IsMember({"mirror", "blend"}))
        ->needs(heightmap_option);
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
    if (app.count("--tile"))
        options.tile = tile == "mirror" ? tiling::mirror : tiling::blend;

    // Every failure, whatever raised it, ends the run as one line.
    try {
        return make_and_write(options, out_dir);
    } catch (const image_error &error) {
        return fail(error.what());
    } catch (const write_error &error) {
        return fail(error.what());
    } catch (const std::bad_alloc &) {
        return fail("there is not enough memory");
    } catch (const std::exception &error) {
        return fail(error.what());
    }
}

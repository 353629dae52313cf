/*
 * Gets the demo's buffers and data files ready, and ends the program when it cannot go on without
 * one. load_resources allocates the frame buffer, then the palette and the two maps, each filled
 * from its own file into demo_resources. Streams are opened by open_required or a plain fopen, and
 * read_and_close leaves the stream field null again. A height map that cannot be read in full is
 * only reported, while such a colour map ends the program.
 */
#include "resources.h"

#include "pc/pc.h"

#include <cstdlib>
#include <iterator>
#include <sys/stat.h>

// Static storage, so each field is null until something is stored in it.
resource_record demo_resources;

void report(const char *message) {
    pc_write_console(message);
    pc_read_key();
}

uint8 *allocate(std::size_t size) {
    return pc_allocate(size);
}

void release(uint8 *&block) {
    pc_release(block);
    block = nullptr;
}

// The message waits for its key before the blocks go. video_memory is left out because it was not
// allocated.
void fail_and_exit(const char *message) {
    report(message);
    release(demo_resources.colour_map);
    release(demo_resources.height_map);
    release(demo_resources.palette);
    release(demo_resources.frame_buffer);
    std::exit(1);
}

void open_required(std::FILE *&stream, const char *name) {
    stream = std::fopen(name, "rb");
    if (!stream) {
        // On the stack: the program ends from inside fail_and_exit, with nothing left to free.
        char message[64];
        // The fixed text takes 28 of the 63 usable characters, so a name longer than 35 is cut,
        // not overrun.
        std::snprintf(message, sizeof message, "no se pudo abrir el archivo %s", name);
        fail_and_exit(message);
    }
}

bool read_and_close(std::FILE *&stream, void *buffer, std::size_t size) {
    if (!stream)
        return false;
    // One element of `size` bytes, so the count is 1 only for a full read: a file one byte short
    // gives 0, hence false.
    const bool whole = std::fread(buffer, size, 1, stream) == 1;
    std::fclose(stream);
    stream = nullptr;
    return whole;
}

namespace {

[[noreturn]] void fail_unreleased(const char *message) {
    report(message);
    std::exit(1);
}

// A data file shorter than what the demo reads of it, or a directory in its place, is read as
// ever, and said once on standard error, since the demo itself says nothing of most of them.
void warn_of_short_files() {
    // The plus one keeps 0 free for "nothing said": an empty file is stored as 1. Being static, it
    // stops a later load from repeating a warning until the file's size changes.
    static off_t said[std::size(data_files)]; // the size last said, plus one
    for (std::size_t i = 0; i < std::size(data_files); ++i) {
        const data_file &file = data_files[i];
        // Maps are judged by the 65,535 bytes read of them, so a map one byte short of its full
        // size draws no warning.
        const std::size_t read = file.size == map_size ? map_read_size : file.size;
        struct stat status;
        if (stat(file.name, &status) != 0 || said[i] == status.st_size + 1)
            continue;
        if (S_ISDIR(status.st_mode))
            std::fprintf(stderr, "vuelo: warning: '%s' is a directory; the demo reads nothing\n",
                         file.name);
        else if (S_ISREG(status.st_mode) && status.st_size < static_cast<off_t>(read))
            std::fprintf(
                stderr, "vuelo: warning: '%s' holds %lld bytes of %zu; the demo reads only those\n",
                file.name, static_cast<long long>(status.st_size), file.size);
        else
            continue;
        said[i] = status.st_size + 1;
    }
}

} // namespace

void load_resources() {
    auto &r = demo_resources;
    warn_of_short_files();
    r.frame_buffer = allocate(frame_size);
    if (!r.frame_buffer)
        fail_unreleased("no se pudo reservar memoria para el buffer temporal de pantalla");

    open_required(r.palette_file, mode1_palette_file.name);
    r.palette = allocate(palette_size);
    if (!r.palette)
        fail_unreleased("no se pudo reservar memoria para la paleta \n");
    read_and_close(r.palette_file, r.palette, palette_size);

    // Not checked here: a null stream makes read_and_close return false, so a missing file is
    // reported below and loading continues.
    r.height_file = std::fopen(height_map_file.name, "rb");
    r.height_map = allocate(map_size);
    if (!r.height_map)
        fail_unreleased("no se pudo reservar memoria para el archivo de alturas");
    if (!read_and_close(r.height_file, r.height_map, map_read_size))
        report("no se pudo leer el archivo de alturas");

    r.colour_file = std::fopen(colour_map_file.name, "rb");
    r.colour_map = allocate(map_size);
    if (!r.colour_map)
        fail_and_exit("no se pudo reservar memoria para el archivo de colores");
    if (!read_and_close(r.colour_file, r.colour_map, map_read_size))
        fail_and_exit("no se pudo leer el archivo de colores");
}

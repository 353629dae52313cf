// The one record that every buffer and data-file stream of the demo hangs off.
#pragma once

#include "data_files.h"
#include "mode13h.h"
#include "numeric.h"

#include <cstddef>
#include <cstdio>

struct resource_record {
    std::FILE *colour_file;  // colores.dat, colores.raw or sin.raw while it is read
    std::FILE *height_file;  // alturas.dat while it is read
    std::FILE *palette_file; // dac.dat, p2.act, p4.act or p5.act while it is read
    uint8 *palette;          // 768 bytes: 256 x (red, green, blue)
    uint8 *colour_map;       // 65,536 bytes; in the wave scene the 30,000-byte picture
    uint8 *height_map;       // 65,536 bytes
    uint8 *frame_buffer;     // 64,000 bytes, 320 x 200
    uint8 *video_memory;     // mode 13h memory, not allocated
};

extern resource_record demo_resources;

// Maps are read one byte short, so cell (255, 255) never comes from the file.
constexpr std::size_t map_read_size = 65535;

void load_resources();
[[noreturn]] void fail_and_exit(const char *message);

// Prints a message and waits for it to be acknowledged with one key.
void report(const char *message);

// A zero-filled block, so bytes that no file delivers read as 0 on every run.
uint8 *allocate(std::size_t size);
// Releases a block and clears its field.
void release(uint8 *&block);

// Opens a file that the demo cannot go on without; a missing one ends the program through
// fail_and_exit with a message naming it.
void open_required(std::FILE *&stream, const char *name);
// Reads one element of `size` bytes from the open stream and closes it. False when no whole
// element was read, including when the stream never opened.
bool read_and_close(std::FILE *&stream, void *buffer, std::size_t size);

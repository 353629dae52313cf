/*
 * Runs both scenes in sequence on the buffers in demo_resources, releasing the flight's maps and
 * palette before the wave starts.
 */
#include "demo/demo.h"

#include "display/display.h"
#include "pc/pc.h"
#include "resources/resources.h"
#include "terrain/terrain.h"
#include "wave/wave.h"

void demo() {
    auto &r = demo_resources;
    pc_clear_text_screen();
    load_resources();
    set_video_mode(0x13);
    r.video_memory = pc_video_memory();
    set_palette(r.palette, 1);
    // Reads through video_memory, so that pointer must be set first.
    capture_screen();
    open_required(r.palette_file, mode3_palette_file.name);
    // Overwrites the table uploaded above, so that upload has to come first.
    read_and_close(r.palette_file, r.palette, palette_size);
    set_palette(r.palette, 4);

    run_flight();

    release(r.colour_map);
    release(r.height_map);
    release(r.palette);
    pc_delay(500);
    run_wave();
}

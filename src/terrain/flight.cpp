#include "terrain.h"

#include "cube/cube.h"
#include "display/display.h"
#include "pc/pc.h"
#include "resources/resources.h"
#include "traced_terrain.h"
#include "view/hd_screen.h"

#include <cmath>
#include <cstring>

namespace {

constexpr int16 no_key = -1;
constexpr int16 escape = 27;

const struct {
    int16 mode;
    int16 key;
    const char *palette_file;
    int16 divisor;
    const char *colour_file;
} shading_modes[] = {
    {1, 0xFA, mode1_palette_file.name, 1, colour_map_file.name},
    {2, 0x26, mode2_palette_file.name, 4, mode2_colour_map_file.name},
    {3, 0xA8, mode3_palette_file.name, 4, colour_map_file.name},
};

// A mode key for another mode than the one in force reloads that mode's palette and colour map
// in place; the palette takes effect at once, on the frame still on screen.
void change_mode(int16 key, int16 &shading_mode) {
    auto &r = demo_resources;
    for (const auto &m : shading_modes) {
        if (m.key != key || m.mode == shading_mode)
            continue;
        shading_mode = m.mode;
        open_required(r.palette_file, m.palette_file);
        read_and_close(r.palette_file, r.palette, palette_size);
        open_required(r.colour_file, m.colour_file);
        if (!read_and_close(r.colour_file, r.colour_map, map_read_size))
            fail_and_exit("no se pudo leer el archivo de colores");
        set_palette(r.palette, m.divisor);
        pc_shading_mode(shading_mode);
    }
}

} // namespace

int16 next_camera_x(int16 flight_clock, int16 camera_x) {
    return trunc16(ext(2.0) * exact_cos(double(flight_clock / 80)) +
                   ext(5.0) * exact_sin(double(flight_clock / 100)) + ext(camera_x));
}

void draw_flight_view(const hd_view &view, std::uint8_t *pixels, const hd_frame &state) {
    const double along = std::floor(state.flight_clock), across = std::floor(state.camera_x);
    render_terrain_view(view, pixels, hd_threads(), state.shading_mode,
                        wrap16(static_cast<long>(along)), wrap16(static_cast<long>(across)),
                        state.flight_clock - along, state.camera_x - across);
    draw_cube_view(view, pixels, state.cube);
}

void run_flight() {
    int16 shading_mode = 3;
    int16 flight_clock = 0;
    int16 camera_x = 0;
    int16 last_key = no_key;
    pc_shading_mode(shading_mode);
    start_cube();
    const long run = hd_scene_begins();

    for (;;) {
        if (pc_key_waiting()) {
            last_key = pc_read_key();
            change_mode(last_key, shading_mode);
        }
        flight_clock = wrap16(flight_clock + 2);
        camera_x = next_camera_x(flight_clock, camera_x);
        // The landscape is a function of this frame's state alone, and none of the frame's pixels
        // feed later ones, so a frame nobody will see needs only its state carried on. An
        // inspected frame's is drawn by the march that keeps each pixel's source.
        if (pc_frame_inspected())
            render_terrain_traced(shading_mode, flight_clock, camera_x, pc_pixel_sources(),
                                  pc_frame_drawn());
        else if (!pc_frame_unseen())
            render_terrain(shading_mode, flight_clock, camera_x, pc_drawing_threads());
        draw_cube();
        // The hd view's picture comes from the state the frame was drawn from, and feeds nothing.
        if (!pc_frame_unseen()) {
            hd_frame state;
            state.scene = hd_scene::flight;
            state.run = run;
            state.frame = pc_frame_drawn();
            state.shading_mode = shading_mode;
            state.flight_clock = flight_clock;
            state.camera_x = camera_x;
            std::memcpy(state.cube, cube_vertices, sizeof state.cube);
            hd_frame_drawn(state, draw_flight_view);
        }
        present_frame();
        // ESC ends the scene only after the frame that read it has been shown.
        if (last_key == escape) {
            hd_scene_ends();
            return;
        }
    }
}

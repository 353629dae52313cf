// The facts the page's scripts need of the program, from where the program states them: the
// frame's size and the DAC's (the screen, dumps), the landscape march's constants (the
// inspector's cross-section), the largest frame number (the queries) and the hd view's largest
// and widest output and the height of its 4:3 reference picture (the hd canvas). web/constants.js
// reads them once the program is loaded.
#include "command_line/scripts.h"
#include "data_files.h"
#include "mode13h.h"
#include "terrain/march.h"
#include "view/hd_view.h"

#include <emscripten.h>

#include <cstdio>
#include <string>

// The facts as one JSON object, each number written so that it reads back as the same double.
extern "C" EMSCRIPTEN_KEEPALIVE const char *vuelo_constants() {
    static const std::string json = [] {
        const struct {
            const char *name;
            double value;
        } facts[] = {{"screen_width", screen_width},
                     {"screen_height", screen_height},
                     {"frame_size", frame_size},
                     {"palette_size", palette_size},
                     {"eye_height", eye_height},
                     {"first_t", first_t},
                     {"t_step", t_step},
                     {"far_t", far_t},
                     {"column_samples", column_samples},
                     {"row_steps", row_steps},
                     {"max_frame_number", static_cast<double>(max_frame_number)},
                     {"hd_max_width", hd_max_width},
                     {"hd_max_height", hd_max_height},
                     {"hd_widest", hd_widest},
                     {"reference_height", reference_height}};
        std::string text = "{";
        for (const auto &fact : facts) {
            char number[32];
            std::snprintf(number, sizeof number, "%.17g", fact.value);
            text += (text.size() > 1 ? ",\"" : "\"") + std::string(fact.name) + "\":" + number;
        }
        return text + "}";
    }();
    return json.c_str();
}

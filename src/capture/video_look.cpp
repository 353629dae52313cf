#include "capture/video_look.h"

#include "capture/crt_mask.h"
#include "mode13h.h"

#include <algorithm>
#include <utility>

namespace {

// Linear sampling of `from` places for `to`, as a GPU samples a texture: at each place's middle.
std::vector<look_sample> linear_samples(int from, int to) {
    std::vector<look_sample> samples;
    for (int place = 0; place < to; ++place) {
        // The middle of the place, in 256ths of the source's places, less half of one.
        const long long at = std::max(0LL, ((2LL * place + 1) * from * 256 / to - 256) / 2);
        const int first = static_cast<int>(std::min<long long>(at / 256, from - 1));
        samples.push_back({first, std::min(first + 1, from - 1), static_cast<int>(at % 256)});
    }
    return samples;
}

int channel(std::uint32_t colour, int shift) {
    return static_cast<int>(colour >> shift & 0xFF);
}

// Row `y` of the whole multiple under its mask, sampled at the picture's columns: red, green and
// blue of each, times 255 (the mask's scale) and 256 (the columns' weights).
void multiple_row(const video_look &look, const std::uint32_t colours[256],
                  const std::uint8_t *pixels, int y, std::vector<int> &row) {
    const std::uint8_t *screen = pixels + y / look.multiple_y * screen_width;
    const auto masked = [&](int x, int shift) {
        const int value = channel(colours[screen[x / look.multiple_x]], shift);
        return look.crt ? value * channel(crt_mask_pixel(x, y, look.multiple_y), shift)
                        : value * 255;
    };
    row.resize(3 * static_cast<std::size_t>(look.width));
    int *next = row.data();
    for (const look_sample &column : look.columns)
        for (const int shift : {16, 8, 0})
            *next++ = masked(column.first, shift) * (256 - column.weight) +
                      masked(column.second, shift) * column.weight;
}

} // namespace

video_look plan_look(int width, int height, picture_look look) {
    video_look plan{width, height, 1, 1, look == picture_look::crt, {}, {}};
    plan.multiple_x = std::max(1, (width + screen_width - 1) / screen_width);
    plan.multiple_y = std::max(plan.crt ? 2 : 1, (height + screen_height - 1) / screen_height);
    plan.columns = linear_samples(screen_width * plan.multiple_x, width);
    plan.rows = linear_samples(screen_height * plan.multiple_y, height);
    return plan;
}

void draw_look(const video_look &look, const std::uint32_t colours[256], const std::uint8_t *pixels,
               std::uint8_t *rows, int stride) {
    // The two rows of the whole multiple each row of the picture lies between, kept for the next.
    std::vector<int> first, second;
    int first_y = -1, second_y = -1;
    for (int y = 0; y < look.height; ++y) {
        const look_sample row = look.rows[y];
        if (row.first == second_y) {
            std::swap(first, second);
            std::swap(first_y, second_y);
        }
        if (row.first != first_y)
            multiple_row(look, colours, pixels, first_y = row.first, first);
        if (row.second != second_y)
            multiple_row(look, colours, pixels, second_y = row.second, second);
        auto *out = reinterpret_cast<std::uint32_t *>(rows + static_cast<long>(y) * stride);
        // 255 for the mask's scale, 256 twice for the weights; rounded.
        constexpr long long scale = 255LL * 256 * 256;
        for (int x = 0; x < look.width; ++x) {
            std::uint32_t pixel = 0;
            for (int c = 0; c < 3; ++c) {
                const long long sum =
                    static_cast<long long>(first[3 * x + c]) * (256 - row.weight) +
                    static_cast<long long>(second[3 * x + c]) * row.weight;
                pixel |= static_cast<std::uint32_t>((sum + scale / 2) / scale) << (16 - 8 * c);
            }
            out[x] = pixel;
        }
    }
}

/*
 * Resamples decoded images by area averaging. average fetches source pixels through a functor,
 * which decides what lies past the edges: tiled_source repeats, mirrors or blends the image for
 * the wrapping grey tile, while fit_image clamps to the border. Colours are flattened onto black
 * in pixel as they are read, so no later step deals with transparency.
 */
#include "resample.h"

#include "colour.h"

#include <algorithm>
#include <cmath>

namespace {

struct colour4 {
    double c[4];
};

// x and y must lie inside the image. Red 200 with alpha 51 becomes 200 * 0.2 = 40.
colour4 pixel(const rgba_image &image, int x, int y) {
    const std::uint8_t *p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
    const double alpha = p[3] / 255.0;
    return {{p[0] * alpha, p[1] * alpha, p[2] * alpha, 255.0}};
}

// Area average of source pixels under the destination pixel, with bilinear samples on a grid
// dense enough that no source pixel is skipped when shrinking.
template <typename fetch>
colour4 average(const rgba_image &image, double x0, double y0, double scale_x, double scale_y,
                fetch at) {
    // Rounding up keeps samples at most one source pixel apart: a scale of 2.5 takes 3 per axis,
    // and enlarging takes 1.
    const int nx = std::max(1, static_cast<int>(std::ceil(scale_x)));
    const int ny = std::max(1, static_cast<int>(std::ceil(scale_y)));
    colour4 sum{{0, 0, 0, 0}};
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            // The last 0.5 moves from pixel edges to pixel centres: at scale 2, x0 = 0 samples
            // pixels 0 and 1 exactly. At scale 0.5 the first sample is at -0.25, so `at` must
            // accept coordinates just outside the image.
            const double sx = x0 + (i + 0.5) * scale_x / nx - 0.5;
            const double sy = y0 + (j + 0.5) * scale_y / ny - 0.5;
            const double fx = std::floor(sx), fy = std::floor(sy);
            const double ax = sx - fx, ay = sy - fy;
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const colour4 a = at(image, ix, iy), b = at(image, ix + 1, iy);
            const colour4 c = at(image, ix, iy + 1), d = at(image, ix + 1, iy + 1);
            for (int k = 0; k < 4; ++k) {
                const double top = a.c[k] + (b.c[k] - a.c[k]) * ax;
                const double bottom = c.c[k] + (d.c[k] - c.c[k]) * ax;
                sum.c[k] += top + (bottom - top) * ay;
            }
        }
    for (double &v : sum.c)
        v /= nx * ny;
    return sum;
}

int wrap(int i, int n) {
    return ((i % n) + n) % n;
}

// For i in 0 ... 2n - 1: with n = 4, both 3 and 4 give 3, and 7 gives 0, so neighbouring copies
// meet on the same edge pixel.
int reflect(int i, int n) {
    return i < n ? i : 2 * n - 1 - i;
}

// Pixel (x, y) of the tiled image, which repeats every width x height pixels.
struct tiled_source {
    tiling how;
    int width, height;  // of the period
    int fade_x, fade_y; // blend: columns and rows faded over the first ones

    colour4 operator()(const rgba_image &image, int x, int y) const {
        x = wrap(x, width);
        y = wrap(y, height);
        if (how == tiling::mirror)
            return pixel(image, reflect(x, image.width), reflect(y, image.height));
        if (how == tiling::as_is || (x >= fade_x && y >= fade_y))
            return pixel(image, x, y);
        // Within the fade, the pixel mixes with the one a period on, which the wrap ends at.
        const double tx = x < fade_x ? (x + 1.0) / (fade_x + 1) : 1.0;
        // In a fade 10 wide, column 0 takes 1/11 of itself and 10/11 of column `width`, which
        // follows on from the last column of the period.
        const double ty = y < fade_y ? (y + 1.0) / (fade_y + 1) : 1.0;
        colour4 sum{{0, 0, 0, 255.0}};
        const struct {
            int x, y;
            double weight;
        } parts[] = {{x, y, tx * ty},
                     {x + width, y, (1 - tx) * ty},
                     {x, y + height, tx * (1 - ty)},
                     {x + width, y + height, (1 - tx) * (1 - ty)}};
        for (const auto &part : parts) {
            // The skip is needed for more than speed: outside a fade the weight is exactly 0, and
            // x + width or y + height can lie past the image.
            if (part.weight == 0.0)
                continue;
            const colour4 c = pixel(image, part.x, part.y);
            for (int k = 0; k < 3; ++k)
                sum.c[k] += c.c[k] * part.weight;
        }
        return sum;
    }
};

tiled_source source_for(const rgba_image &image, tiling how) {
    switch (how) {
    case tiling::mirror:
        return {how, 2 * image.width, 2 * image.height, 0, 0};
    case tiling::blend: {
        // The period is shorter by the fade, so 80 columns give 10 faded ones and a period of 70.
        // Sides under 8 get no fade.
        const int fade_x = image.width / 8, fade_y = image.height / 8;
        return {how, image.width - fade_x, image.height - fade_y, fade_x, fade_y};
    }
    case tiling::as_is:
        break;
    }
    return {tiling::as_is, image.width, image.height, 0, 0};
}

} // namespace

std::vector<std::uint8_t> resample_wrapping_grey(const rgba_image &image, int size, tiling how) {
    const tiled_source source = source_for(image, how);
    // Scaled from the period rather than the image, so that size cells span exactly one period.
    const double sx = static_cast<double>(source.width) / size;
    const double sy = static_cast<double>(source.height) / size;
    std::vector<std::uint8_t> grey(static_cast<std::size_t>(size) * size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const colour4 c = average(image, x * sx, y * sy, sx, sy, source);
            // Rec. 601 luma, as a grey image of any colour type is meant to be read.
            grey[static_cast<std::size_t>(y) * size + x] =
                to_byte(0.299 * c.c[0] + 0.587 * c.c[1] + 0.114 * c.c[2]);
        }
    return grey;
}

bool has_colour(const rgba_image &image) {
    // Fully transparent pixels are passed over because pixel turns them black whatever their
    // colour.
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const std::uint8_t *p = &image.pixels[i];
        if (p[3] != 0 && (p[0] != p[1] || p[1] != p[2]))
            return true;
    }
    return false;
}

rgba_image fit_image(const rgba_image &image, int width, int height) {
    // The smaller ratio makes both sides fit: 400 x 150 into 200 x 150 scales by 0.5 to 200 x 75,
    // with top = 37.
    const double scale = std::min(static_cast<double>(width) / image.width,
                                  static_cast<double>(height) / image.height);
    const int w = std::max(1, static_cast<int>(image.width * scale + 0.5));
    const int h = std::max(1, static_cast<int>(image.height * scale + 0.5));
    const int left = (width - w) / 2, top = (height - h) / 2;
    auto clamped = [](const rgba_image &im, int x, int y) {
        return pixel(im, std::clamp(x, 0, im.width - 1), std::clamp(y, 0, im.height - 1));
    };
    rgba_image fitted{width, height, std::vector<std::uint8_t>(width * height * 4, 0)};
    // Worked out again from the rounded w and h, so the samples cover the whole source.
    const double sx = static_cast<double>(image.width) / w;
    const double sy = static_cast<double>(image.height) / h;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t *out = &fitted.pixels[(static_cast<std::size_t>(y) * width + x) * 4];
            out[3] = 255;
            if (x < left || x >= left + w || y < top || y >= top + h)
                continue;
            const colour4 c = average(image, (x - left) * sx, (y - top) * sy, sx, sy, clamped);
            for (int k = 0; k < 3; ++k)
                out[k] = to_byte(c.c[k]);
        }
    return fitted;
}

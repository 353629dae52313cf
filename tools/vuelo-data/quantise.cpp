/*
 * Reduces a fitted RGBA image to palette indices with libimagequant. The library picks at most 255
 * colours and remaps the pixels to them; palette and indices are then both moved up by one,
 * leaving entry 0 free. The unique_ptr deleters release the library's objects on every way out,
 * thrown errors included.
 */
#include "quantise.h"

#include <libimagequant.h>

#include <memory>

namespace {

struct attr_deleter {
    void operator()(liq_attr *a) const { liq_attr_destroy(a); }
};
struct image_deleter {
    void operator()(liq_image *i) const { liq_image_destroy(i); }
};
struct result_deleter {
    void operator()(liq_result *r) const { liq_result_destroy(r); }
};

} // namespace

picture quantise_picture(const rgba_image &image) {
    std::unique_ptr<liq_attr, attr_deleter> attr(liq_attr_create());
    liq_set_max_colors(attr.get(), 255);
    // The slowest, most thorough setting still takes a fraction of a second on 30,000 pixels.
    liq_set_speed(attr.get(), 1);
    std::unique_ptr<liq_image, image_deleter> input(
        liq_image_create_rgba(attr.get(), image.pixels.data(), image.width, image.height, 0.0));
    liq_result *raw_result = nullptr;
    if (!input || liq_image_quantize(input.get(), attr.get(), &raw_result) != LIQ_OK)
        throw image_error("cannot reduce the picture to 256 colours");
    std::unique_ptr<liq_result, result_deleter> result(raw_result);
    // Dithering would fleck the rows with noise that the ripple then smears; flat is cleaner.
    liq_set_dithering_level(result.get(), 0.0f);

    // The empty braces zero the palette, which keeps entry 0 and the unused entries black.
    picture out{std::vector<std::uint8_t>(picture_width * picture_height), {}};
    if (liq_write_remapped_image(result.get(), input.get(), out.pixels.data(), out.pixels.size()) !=
        LIQ_OK)
        throw image_error("cannot reduce the picture to 256 colours");
    // Fetched after the remapping, which can still adjust the colours; the pointer belongs to
    // result.
    const liq_palette *palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i) {
        out.palette[(i + 1) * 3] = palette->entries[i].r;
        out.palette[(i + 1) * 3 + 1] = palette->entries[i].g;
        out.palette[(i + 1) * 3 + 2] = palette->entries[i].b;
    }
    // With at most 255 colours the library's indices end at 254, so adding one cannot overflow.
    for (std::uint8_t &index : out.pixels)
        ++index;
    return out;
}

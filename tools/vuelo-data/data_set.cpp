/*
 * Gathers palettes, maps and a picture into one data_set and lists its contents as named files.
 * Generated and imported landscapes both pass through assemble_data_set, which derives the colour
 * maps from the land it is given.
 */
#include "data_set.h"

#include "colour_maps.h"
#include "data_files.h"
#include "landscape.h"
#include "palettes.h"

#include <iterator>
#include <stdexcept>
#include <utility>

data_set generate_data_set(std::uint64_t seed) {
    return assemble_data_set(generate_landscape(seed), make_default_picture(), seed);
}

data_set assemble_data_set(const landscape &land, const picture &pic, std::uint64_t seed) {
    const colour_maps maps = make_colour_maps(land, seed);
    data_set set;
    // The member names do not follow the mode numbers: p2 takes the palette of mode 3, p4 that of
    // mode 2.
    set.dac = make_mode1_palette();
    set.p2 = make_mode3_palette();
    set.p4 = make_mode2_palette();
    set.p5 = pic.palette;
    set.alturas = land.heights;
    set.colores_dat = maps.dat;
    set.colores_raw = maps.raw;
    set.sin_raw = pic.pixels;
    return set;
}

std::vector<named_file> files_of(const data_set &set) {
    // Paired with data_files by index, so both must keep the same order. The size check below
    // cannot tell swapped palettes apart, as each has 768 bytes.
    const std::pair<const std::uint8_t *, std::size_t> contents[] = {
        {set.dac.data(), set.dac.size()},
        {set.p2.data(), set.p2.size()},
        {set.p4.data(), set.p4.size()},
        {set.p5.data(), set.p5.size()},
        {set.alturas.data(), set.alturas.size()},
        {set.colores_dat.data(), set.colores_dat.size()},
        {set.colores_raw.data(), set.colores_raw.size()},
        {set.sin_raw.data(), set.sin_raw.size()}};
    static_assert(std::size(contents) == std::size(data_files));
    std::vector<named_file> files;
    for (std::size_t i = 0; i < std::size(data_files); ++i) {
        if (contents[i].second != data_files[i].size)
            throw std::logic_error(std::string("a data set's ") + data_files[i].name +
                                   " has the wrong size");
        // The entry borrows the set's bytes, so the set must outlive the list and stay unchanged.
        files.push_back({data_files[i].name, contents[i].first, contents[i].second});
    }
    return files;
}

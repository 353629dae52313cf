# The sources of vuelo-data that make a data set from a seed and write it, with no image library:
# shared by the native build and the web page, which makes its data sets in the browser.
# The picture's lettering is the bitmap font the window's messages use (vuelo_text_sources).
set(vuelo_data_generator_sources
  colour_maps.cpp
  data_set.cpp
  landscape.cpp
  materials.cpp
  palettes.cpp
  periodic_noise.cpp
  picture.cpp
  seed.cpp
  seed_set.cpp
  write_files.cpp)

# The sources of each library, relative to src/: one list each, used by the desktop build, the
# web page and the benchmarks alike.

# The demo: its sequence and scenes, and the numeric rules they compute with. The landscape's fast
# renderer is a list of its own, since the plain build of the benchmarks puts the plain one there.
set(vuelo_demo_sources
  cube/cube.cpp
  display/display.cpp
  display/draw_line.cpp
  numeric/extended.cpp
  numeric/sin_cos.cpp
  resources/resources.cpp
  terrain/flight.cpp
  wave/wave.cpp)
set(vuelo_fast_renderer_sources terrain/render_terrain.cpp)
set(vuelo_main_sources demo/main.cpp)

# The PC stand-in the demo talks to.
set(vuelo_pc_sources
  pc/dos_keyboard.cpp
  pc/interrupts.cpp
  pc/key_log.cpp
  pc/pc.cpp
  pc/replay.cpp
  pc/timedemo.cpp)

# The command line: options, key scripts, frame lists and where the data set is.
set(vuelo_command_line_sources
  command_line/data_dir.cpp
  command_line/options.cpp
  command_line/scripts.cpp)

# The hosts: the ones every build has, the desktop's and the page's.
set(vuelo_host_sources host/power_on.cpp)
set(vuelo_host_desktop_sources
  host/choose_desktop.cpp
  host/host_headless.cpp
  host/key_file.cpp
  host/pacing.cpp
  host/progress.cpp
  host/terminal_key.cpp)
set(vuelo_host_web_sources host/host_web.cpp)

# Frames leaving the machine: on the desktop files, on the page the page's memory.
set(vuelo_capture_desktop_sources
  capture/capture.cpp
  capture/frame_dumps.cpp
  capture/gif_recorder.cpp
  capture/output_file.cpp
  capture/output_jobs.cpp
  capture/recording.cpp)
set(vuelo_capture_web_sources capture/capture_web.cpp)

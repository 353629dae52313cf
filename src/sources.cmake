# The sources of each library, relative to src/: one list each, used by the desktop build, the
# web page and the benchmarks alike.

# The demo: its sequence and scenes, and the numeric rules they compute with. The landscape's fast
# renderer is a list of its own, since the plain build of the benchmarks puts the plain one there.
set(vuelo_demo_sources
  cube/cube.cpp
  demo/demo.cpp
  display/display.cpp
  display/draw_line.cpp
  numeric/extended.cpp
  numeric/sin_cos.cpp
  resources/resources.cpp
  terrain/flight.cpp
  terrain/shade.cpp
  terrain/traced_terrain.cpp
  wave/wave.cpp
  wave/wave_motion.cpp)
set(vuelo_fast_renderer_sources
  terrain/flight_view.cpp
  terrain/march_threads.cpp
  terrain/render_terrain.cpp)
# The hd view: the drawing states of frames and the moments between them, and the screens the
# scenes draw, the captures output and the window shows.
set(vuelo_view_sources
  view/hd_frame.cpp
  view/hd_moment.cpp
  view/hd_screen.cpp)
# The program's entry: the demo on the PC that the host side switches on.
set(vuelo_program_sources program/main.cpp)

# The PC stand-in the demo talks to.
set(vuelo_pc_sources
  pc/console_line.cpp
  pc/interrupts.cpp
  pc/pc.cpp
  pc/pixel_sources.cpp
  pc/timedemo.cpp)

# The run's study: going back by replay, the key log, the inspected pixels.
set(vuelo_study_sources
  study/inspect.cpp
  study/key_log.cpp
  study/replay.cpp
  study/study.cpp)

# The command line: options, the config file, key scripts, frame lists, moments and where the
# data set is (a seed's made by vuelo-data's generator, which the command line links).
set(vuelo_command_line_sources
  command_line/config_file.cpp
  command_line/data_dir.cpp
  command_line/help_format.cpp
  command_line/key_file.cpp
  command_line/moment_link.cpp
  command_line/options.cpp
  command_line/scripts.cpp
  command_line/seed_set.cpp
  command_line/view_option.cpp)
# How a message names a path or a file, which the command line, the output file and vuelo-data
# all print: a library of its own below them, so that none of them links back to the command line.
set(vuelo_quoted_sources command_line/quoted.cpp)

# The hosts: the ones every build has, the desktop's and the page's.
set(vuelo_host_sources host/power_on.cpp)
set(vuelo_host_desktop_sources
  host/choose_desktop.cpp
  host/host_headless.cpp
  host/progress.cpp)
set(vuelo_host_web_sources host/host_web.cpp)

# What the window and the page share and no other run needs, each a library of its own: the DOS
# keyboard table their keys go through, the time controls, the bitmap font (which vuelo-data
# letters its picture with too), and the on-screen display: its state, layout and words, the
# keys that change the view, and the moment handed on.
set(vuelo_keyboard_sources pc/dos_keyboard.cpp)
set(vuelo_time_controls_sources host/time_controls.cpp)
set(vuelo_text_sources text/bitmap_font.cpp)
set(vuelo_osd_sources
  host/moment.cpp
  host/osd.cpp
  host/osd_layout.cpp
  host/run_status.cpp
  host/view_keys.cpp)

# Frames leaving the machine: on the desktop files, on the page the page's memory.
set(vuelo_capture_desktop_sources
  capture/capture.cpp
  capture/capture_folder.cpp
  capture/frame_dumps.cpp
  capture/gif_delays.cpp
  capture/gif_recorder.cpp
  capture/indexed_png.cpp
  capture/output_checks.cpp
  capture/output_jobs.cpp
  capture/recording.cpp
  capture/recording_moments.cpp
  capture/recording_file.cpp
  capture/side_files.cpp)
set(vuelo_capture_web_sources capture/capture_web.cpp)

# The one way a file is written, whole or not at all: the program's outputs and vuelo-data's sets.
set(vuelo_output_file_sources capture/output_file.cpp)

# The desktop's optional parts, each a module opened only when a run needs it (modules/module.h):
# the loader that opens it, the module itself, and the null file a build without it has instead.
set(vuelo_modules_sources modules/module.cpp)
set(vuelo_window_loader_sources host/window_loader.cpp)
# The window module calls back into the program for the machine, the study and the captures; the
# screenshots only the window takes, so the program has no copy to give it.
set(vuelo_window_module_sources
  capture/screenshot.cpp
  host/host_window.cpp
  host/pacing.cpp
  host/terminal_key.cpp
  host/window_actions.cpp
  host/window_open.cpp
  host/window_picture.cpp)
set(vuelo_window_none_sources host/window_none.cpp)
set(vuelo_video_loader_sources capture/video_loader.cpp)
set(vuelo_video_module_sources capture/video_file.cpp capture/video_look.cpp
  capture/video_recorder.cpp)
# The video's rule of which tick a frame lands on, a library the module and its test link.
set(vuelo_video_ticks_sources capture/video_ticks.cpp)
set(vuelo_video_none_sources capture/video_none.cpp)

// FFmpeg's containers written through the one way vuelo writes a file: the muxer's bytes go into
// an output_file, which it may seek in (the Matroska index) and read back (the MP4 index moved to
// the front), so the video gets its name only once it is whole.
#pragma once

#include "capture/output_file.h"

struct AVFormatContext;

// Gives `container` its I/O on `file`, which must outlive it; false when memory ran out.
bool video_file_open(AVFormatContext *container, output_file &file);
// Flushes and frees the container's I/O; the file stays open, to be closed or discarded.
void video_file_close(AVFormatContext *container);

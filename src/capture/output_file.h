// The one way vuelo writes a file (frames, screenshots, recordings, data sets): the bytes go to an
// anonymous file in the target's directory, which gets its name only once it is whole, so that a
// run ended any way at all, SIGKILL included, leaves nothing behind. Where the filesystem has no
// anonymous files, a private name (unpredictable, created exclusively, never through a symbolic
// link) takes its place, and is removed on every failure and by remove_unfinished_outputs().
// Names are never followed: a symbolic link at the target is itself replaced, never written
// through (the checks before a run refuse one). Any thread may write a file of its own.
#pragma once

#include <cstddef>
#include <string>

struct stat;

struct output_file {
    std::string path;      // where the file goes
    int fd = -1;           // open for reading and writing
    std::string temporary; // its private name, or empty for an anonymous file
    int error = 0;         // the first write that failed, whose errno the message gives
    int slot = -1;         // its place among the unfinished outputs
};

// The path of the file `name` in directory `dir`, with one slash between them.
std::string path_in(const std::string &dir, const std::string &name);

// Each returns an empty string, or one line that names the file (quoted.h) and says why it could
// not be written; a file that could not be written leaves nothing behind.
[[nodiscard]] std::string write_failure(const std::string &path, int error);
// Checked before a run: `path` names a writable regular file or nothing, in a directory where
// vuelo can write. A directory, a symbolic link, a fifo, a device or a read-only file is refused
// and left as it is.
[[nodiscard]] std::string output_target_error(const std::string &path);
// The same refusal of what is at `path` already, as lstat() gave `status`.
[[nodiscard]] std::string existing_target_error(const std::string &path, const struct stat &status);
// `anonymous` false takes a private name even where anonymous files are possible.
[[nodiscard]] std::string open_output_file(const std::string &path, output_file &file,
                                           bool anonymous = true);
// Appends to the file; after a failure, writes nothing more and keeps the first errno.
void write_output(output_file &file, const void *bytes, std::size_t size);
// The file's size so far.
long long output_size(const output_file &file);
// Gives the whole file the name `path`, in the directory it was opened in, replacing what is
// there, or with `replace` false failing with EEXIST when the name is taken. 0 or an errno; the
// file stays open, so another name may be tried.
int place_output_file(output_file &file, const std::string &path, bool replace);
// Puts the file at its path, replacing what is there, and closes it.
[[nodiscard]] std::string close_output_file(output_file &file);
// Closes the file and removes what was written, leaving what already has a name.
void discard_output_file(output_file &file);
[[nodiscard]] std::string write_bytes(const std::string &path, const void *bytes, std::size_t size);

// A second name, unpredictable, beside `path` for the file there (to put it back later); 0 or an
// errno.
int link_to_private_name(const std::string &path, std::string &name);

// For a signal handler (async-signal-safe): removes the private names of the files still being
// written and says on standard error, one line each, that they were not written.
void remove_unfinished_outputs();

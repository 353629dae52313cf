/*
 * Writes files so that a name appears only when the content is complete. open_output_file takes an
 * anonymous file, or failing that a private name in the same directory; write_output appends and
 * keeps the first error; close_output_file gives the final name by a link or a rename, or discards
 * everything. Meanwhile each file may hold a slot in a fixed table, which
 * remove_unfinished_outputs reads from a signal handler. An open file must therefore end in
 * close_output_file or discard_output_file, which free the slot.
 */
#include "capture/output_file.h"

#include "command_line/quoted.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The directory must be on the same filesystem as the target, as neither link nor rename crosses
// filesystems: out/a.gif gives out, /a.gif gives / and a.gif gives the current directory.
std::string dir_of(const std::string &path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name beside `path` that nobody can guess ahead, so nobody can plant anything there.
// The kernel's random bytes need no state, which the exit handlers may find destroyed.
std::string private_name(const std::string &path) {
    const auto slash = path.rfind('/');
    // Cut to 200 bytes, so that with two dots and 16 hex digits the name has at most 218, within
    // the usual limit of 255.
    const std::string base = path.substr(slash == std::string::npos ? 0 : slash + 1, 200);
    unsigned random[2] = {0, 0};
    getentropy(random, sizeof random);
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%08x%08x", random[0], random[1]);
    return (slash == std::string::npos ? "" : path.substr(0, slash + 1)) + "." + base + suffix;
}

// An anonymous file gets its name through /proc, without which it could never have one.
bool anonymous_files_linkable() {
    static const bool linkable = access("/proc/self/fd", X_OK) == 0;
    return linkable;
}

std::string proc_name(int fd) {
    return "/proc/self/fd/" + std::to_string(fd);
}

// The files being written, as a signal handler may read them: fixed arrays, and a flag that says
// a slot's names are complete. More files at once than slots go unlisted.
struct unfinished_output {
    std::atomic<bool> taken{false}, ready{false};
    char shown[PATH_MAX]; // the path as a message names it
    char temporary[PATH_MAX];
};
unfinished_output unfinished[64];

// A name too long for the array is cut, and the result always ends in a zero byte.
void copy_name(char (&to)[PATH_MAX], const std::string &from) {
    const std::size_t size = std::min(from.size(), sizeof to - 1);
    std::memcpy(to, from.data(), size);
    to[size] = 0;
}

void list_unfinished(output_file &file) {
    for (int slot = 0; slot < static_cast<int>(std::size(unfinished)); ++slot) {
        bool free = false;
        // The exchange lets one thread alone claim a free slot. ready is set last, so the handler
        // never reads names half copied.
        if (unfinished[slot].taken.compare_exchange_strong(free, true)) {
            copy_name(unfinished[slot].shown, in_quotes(file.path));
            copy_name(unfinished[slot].temporary, file.temporary);
            unfinished[slot].ready = true;
            file.slot = slot;
            return;
        }
    }
}

void name_temporary(output_file &file, const std::string &name) {
    if (file.slot < 0)
        return;
    // The slot is not ready while its name changes, so a handler running in between skips it
    // rather than unlink a partial name.
    unfinished[file.slot].ready = false;
    copy_name(unfinished[file.slot].temporary, name);
    unfinished[file.slot].ready = true;
}

void unlist(output_file &file) {
    if (file.slot < 0)
        return;
    unfinished[file.slot].ready = false;
    unfinished[file.slot].taken = false;
    file.slot = -1;
}

// Uses write() directly, since stdio is not async-signal-safe, and gives up on an error, as there
// is nowhere left to report it.
void say(const char *text) {
    for (std::size_t size = std::strlen(text); size > 0;) {
        const ssize_t written = write(STDERR_FILENO, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= static_cast<std::size_t>(written);
    }
}

} // namespace

std::string path_in(const std::string &dir, const std::string &name) {
    return dir.empty() || dir.back() == '/' ? dir + name : dir + "/" + name;
}

std::string write_failure(const std::string &path, int error) {
    return "cannot write " + in_quotes(path) + ": " + std::strerror(error ? error : EIO);
}

std::string existing_target_error(const std::string &path, const struct stat &status) {
    const std::string cannot = "cannot write " + in_quotes(path) + ": ";
    // lstat() described the link itself, so it is refused here, before access() below, which would
    // follow it.
    if (S_ISLNK(status.st_mode))
        return cannot + "it is a symbolic link, which vuelo neither follows nor replaces";
    if (S_ISDIR(status.st_mode))
        return write_failure(path, EISDIR);
    if (!S_ISREG(status.st_mode))
        return cannot +
               "it is not a regular file (a fifo, socket or device), which vuelo leaves alone";
    // Root may write anything, so the file's own mode says whether it is meant to be kept.
    if ((status.st_mode & 0222) == 0 || access(path.c_str(), W_OK) != 0)
        return cannot + "it is read-only, which vuelo leaves alone";
    return "";
}

std::string output_target_error(const std::string &path) {
    struct stat status;
    if (lstat(path.c_str(), &status) == 0) {
        if (auto error = existing_target_error(path, status); !error.empty())
            return error;
    } else if (errno != ENOENT) {
        return write_failure(path, errno);
    }
    // Opening and discarding a real file tests the directory's permissions and the filesystem,
    // without touching what is at the path.
    output_file probe;
    if (auto error = open_output_file(path, probe); !error.empty())
        return error;
    discard_output_file(probe);
    return "";
}

std::string open_output_file(const std::string &path, output_file &file, bool anonymous) {
    file = {path, -1, "", 0, -1};
    if (anonymous && anonymous_files_linkable()) {
        // Without O_EXCL, as O_TMPFILE with it makes a file that can never be linked to a name.
        file.fd = open(dir_of(path).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0666);
        if (file.fd >= 0) {
            list_unfinished(file);
            return "";
        }
    }
    // No anonymous file here: a private name, created only if nothing is there.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string name = private_name(path);
        file.fd = open(name.c_str(), O_CREAT | O_EXCL | O_NOFOLLOW | O_RDWR | O_CLOEXEC, 0666);
        if (file.fd >= 0) {
            file.temporary = name;
            list_unfinished(file);
            return "";
        }
        // Only a name already taken is worth another try; any other errno, such as a missing
        // directory, would come back each time and is the one reported.
        if (errno != EEXIST)
            break;
    }
    return write_failure(path, errno);
}

void write_output(output_file &file, const void *bytes, std::size_t size) {
    const char *next = static_cast<const char *>(bytes);
    while (size > 0 && !file.error) {
        const ssize_t written = write(file.fd, next, size);
        if (written < 0 && errno == EINTR)
            continue;
        // write() may take only part: of 10000 bytes with 4096 written, the next round starts at
        // 4096 with 5904 left. A result of 0 sets no errno, so it becomes EIO instead of looping
        // for ever.
        if (written <= 0) {
            file.error = written < 0 ? errno : EIO;
            return;
        }
        next += written;
        size -= static_cast<std::size_t>(written);
    }
}

long long output_size(const output_file &file) {
    struct stat status;
    return fstat(file.fd, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

int place_output_file(output_file &file, const std::string &path, bool replace) {
    if (!file.temporary.empty()) {
        // link() fails with EEXIST rather than replace. The private name stays as a second one,
        // and file.temporary with it, so discard_output_file still removes it.
        if (!replace)
            return link(file.temporary.c_str(), path.c_str()) == 0 ? 0 : errno;
        if (rename(file.temporary.c_str(), path.c_str()) != 0)
            return errno;
        // The private name is gone after the rename; cleared, so that a later discard does not
        // unlink it.
        file.temporary.clear();
        return 0;
    }
    const std::string self = proc_name(file.fd);
    // The /proc entry is a symbolic link to the open file, so AT_SYMLINK_FOLLOW is needed to link
    // the file itself.
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return 0;
    if (errno != EEXIST || !replace)
        return errno;
    // The name is taken: a private name first, which then replaces it in one step.
    for (;;) {
        const std::string name = private_name(path);
        if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            // The file has a visible name for a moment, so its slot carries it until the rename,
            // for the handler to remove.
            name_temporary(file, name);
            const int error = rename(name.c_str(), path.c_str()) == 0 ? 0 : errno;
            if (error)
                unlink(name.c_str());
            name_temporary(file, "");
            return error;
        }
        if (errno != EEXIST)
            return errno;
    }
}

std::string close_output_file(output_file &file) {
    // After a failed write the file is not placed, so what was at the path stays as it was.
    int error = file.error ? file.error : place_output_file(file, file.path, true);
    if (!error)
        unlist(file);
    const int closed = close(file.fd);
    if (!error && closed != 0)
        error = errno;
    // Marks the descriptor as closed, so that discard_output_file below does not close a number
    // another thread may have been given since.
    file.fd = -1;
    if (!error)
        return "";
    discard_output_file(file);
    return write_failure(file.path, error);
}

void discard_output_file(output_file &file) {
    unlist(file);
    if (file.fd >= 0)
        close(file.fd);
    file.fd = -1;
    if (!file.temporary.empty())
        unlink(file.temporary.c_str());
    file.temporary.clear();
}

int link_to_private_name(const std::string &path, std::string &name) {
    // link() never replaces, so a taken name gives EEXIST and a new one is drawn; name holds the
    // last one tried, even on failure.
    for (;;) {
        name = private_name(path);
        if (link(path.c_str(), name.c_str()) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
}

std::string write_bytes(const std::string &path, const void *bytes, std::size_t size) {
    output_file file;
    if (auto error = open_output_file(path, file); !error.empty())
        return error;
    // Needs no check of its own: a failed write stays in file.error, and close_output_file returns
    // it.
    write_output(file, bytes, size);
    return close_output_file(file);
}

void remove_unfinished_outputs() {
    for (unfinished_output &output : unfinished) {
        if (!output.ready)
            continue;
        // An anonymous file has an empty name here and needs no unlink: the kernel frees it when
        // its last descriptor closes.
        if (output.temporary[0])
            unlink(output.temporary);
        say("vuelo: ");
        say(output.shown);
        say(" was not written\n");
    }
}

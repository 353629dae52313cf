#include "write_files.h"

#include "capture/output_file.h"
#include "data_files.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

std::string in(const std::string &dir, const std::string &name) {
    return dir + "/" + name;
}

// `dir` open and locked against another vuelo-data writing there, with the caught signals held
// back, until the set is written or refused.
struct held_directory {
    int fd = -1;
    sigset_t previous;

    explicit held_directory(const std::string &dir) {
        std::error_code error;
        std::filesystem::create_directories(dir, error);
        fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0 && error)
            throw write_error("cannot create directory '" + dir + "': " + error.message());
        if (fd < 0)
            throw write_error("cannot write into '" + dir + "': " + std::strerror(errno));
        // A filesystem without locks still gets the set; only two runs at once would clash.
        flock(fd, LOCK_EX);
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
            sigaddset(&held, signal);
        sigprocmask(SIG_BLOCK, &held, &previous);
    }
    ~held_directory() {
        close(fd);
        sigprocmask(SIG_SETMASK, &previous, nullptr);
    }
    held_directory(const held_directory &) = delete;
    held_directory &operator=(const held_directory &) = delete;
};

// Moves what is left in set_being_placed into the directory, then removes the folder.
void finish_placing(const held_directory &held, const std::string &dir) {
    const int placing =
        openat(held.fd, set_being_placed, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (placing < 0 && errno == ENOENT)
        return;
    if (placing < 0)
        throw write_error(write_failure(in(dir, set_being_placed), errno));
    for (const data_file &file : data_files)
        if (renameat(placing, file.name, held.fd, file.name) != 0 && errno != ENOENT) {
            const int error = errno;
            close(placing);
            throw write_error(write_failure(in(dir, file.name), error) + " (the rest of the set " +
                              "waits in '" + in(dir, set_being_placed) + "')");
        }
    close(placing);
    if (unlinkat(held.fd, set_being_placed, AT_REMOVEDIR) != 0)
        throw write_error(write_failure(in(dir, set_being_placed), errno));
}

// Removes set_being_written and the files in it, all this program's own; 0 or an errno.
int remove_unplaced(const held_directory &held) {
    const int writing =
        openat(held.fd, set_being_written, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (writing < 0)
        return errno == ENOENT ? 0 : errno;
    DIR *entries = fdopendir(writing);
    if (!entries) {
        close(writing);
        return errno;
    }
    while (const dirent *entry = readdir(entries))
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            unlinkat(writing, entry->d_name, 0);
    closedir(entries);
    return unlinkat(held.fd, set_being_written, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// A directory where a file of the set goes cannot be replaced by it.
void check_targets(const held_directory &held, const std::string &dir) {
    for (const data_file &file : data_files) {
        struct stat status;
        if (fstatat(held.fd, file.name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISDIR(status.st_mode))
            throw write_error(write_failure(in(dir, file.name), EISDIR) +
                              " (the files there are as they were)");
    }
}

// One file whole under its own name in set_being_written; the reason it is not, or empty.
std::string write_one(const named_file &named, const std::string &dir) {
    const std::string staged = in(in(dir, set_being_written), named.name);
    output_file file;
    if (std::string failed = open_output_file(staged, file); !failed.empty())
        return failed;
    write_output(file, named.data, named.size);
    // The folder is new, so nothing is replaced; a private name (where there are no anonymous
    // files, as in the browser, which has no hard links either) is renamed.
    const int error = file.error ? file.error : place_output_file(file, staged, true);
    discard_output_file(file);
    return error ? write_failure(in(dir, named.name), error) : "";
}

} // namespace

void write_data_set(const data_set &set, const std::string &dir) {
    const std::vector<named_file> files = files_of(set);
    const held_directory held(dir);
    finish_placing(held, dir);
    if (const int error = remove_unplaced(held))
        throw write_error(write_failure(in(dir, set_being_written), error));
    check_targets(held, dir);
    if (mkdirat(held.fd, set_being_written, 0700) != 0)
        throw write_error("cannot write into '" + dir + "': " + std::strerror(errno));
    for (const named_file &named : files)
        if (const std::string failed = write_one(named, dir); !failed.empty()) {
            remove_unplaced(held);
            throw write_error(failed);
        }
    if (renameat(held.fd, set_being_written, held.fd, set_being_placed) != 0) {
        const int error = errno;
        remove_unplaced(held);
        throw write_error(write_failure(in(dir, set_being_placed), error));
    }
    finish_placing(held, dir);
}

void finish_data_set(const std::string &dir) {
    struct stat status;
    if (lstat(in(dir, set_being_placed).c_str(), &status) != 0 && errno == ENOENT)
        return;
    const held_directory held(dir);
    finish_placing(held, dir);
}

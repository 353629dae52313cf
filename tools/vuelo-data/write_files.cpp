#include "write_files.h"

#include "capture/output_file.h"

#include <csignal>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct placed {
    std::string path;
    std::string old; // the file that was there, under a private name, or empty
};

// Puts back what was there before the new files took the names.
void restore(const std::vector<placed> &done) {
    for (const placed &file : done) {
        if (file.old.empty())
            unlink(file.path.c_str());
        else
            rename(file.old.c_str(), file.path.c_str());
    }
}

// Every file in place, or none: each old file keeps a second name until all new ones are in.
void place_all(std::vector<output_file> &files) {
    std::vector<placed> done;
    for (output_file &file : files) {
        placed next{file.path, ""};
        struct stat status;
        int error = 0;
        if (lstat(file.path.c_str(), &status) == 0 && !S_ISDIR(status.st_mode))
            error = link_to_private_name(file.path, next.old);
        if (!error)
            error = place_output_file(file, file.path, true);
        if (error) {
            if (!next.old.empty())
                unlink(next.old.c_str());
            restore(done);
            throw write_error(write_failure(file.path, error) +
                              " (the files there are as they were)");
        }
        done.push_back(next);
    }
    for (const placed &file : done)
        if (!file.old.empty())
            unlink(file.old.c_str());
}

} // namespace

void write_data_set(const data_set &set, const std::string &dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir))
        throw write_error("cannot create directory '" + dir + "'" +
                          (error ? ": " + error.message() : ""));

    std::vector<output_file> files;
    const auto discard_all = [&files] {
        for (output_file &file : files)
            discard_output_file(file);
    };
    for (const named_file &named : files_of(set)) {
        files.emplace_back();
        const std::string message =
            open_output_file((fs::path(dir) / named.name).string(), files.back());
        if (!message.empty()) {
            files.pop_back();
            discard_all();
            throw write_error(message);
        }
        write_output(files.back(), named.data, named.size);
        if (files.back().error) {
            const std::string failed = write_failure(files.back().path, files.back().error);
            discard_all();
            throw write_error(failed);
        }
    }
    // The names change with the caught signals held back, so none ends the run half-way.
    sigset_t held, previous;
    sigemptyset(&held);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT})
        sigaddset(&held, signal);
    sigprocmask(SIG_BLOCK, &held, &previous);
    try {
        place_all(files);
    } catch (const write_error &) {
        discard_all();
        sigprocmask(SIG_SETMASK, &previous, nullptr);
        throw;
    }
    discard_all(); // every file has its name now, which this leaves
    sigprocmask(SIG_SETMASK, &previous, nullptr);
}

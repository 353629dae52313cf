/*
 * Finds the first reason why the run's outputs cannot be written as asked. outputs_error turns the
 * data files and each named output into a place, which same_file compares, and stops at the first
 * conflict. The dumped frames have no single path, so dumped_frame recognises them by name, both
 * for a named output that falls among them and for names already in the dump directory, which
 * dumps_error looks at last.
 */
#include "capture/output_checks.h"

#include "capture/frame_dumps.h"
#include "capture/output_file.h"
#include "capture/side_files.h"
#include "command_line/options.h"
#include "command_line/quoted.h"
#include "data_files.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <sys/stat.h>
#include <vector>

namespace {

// A file as the checks compare it: its path with the directory resolved, and what is there.
struct place {
    std::string resolved;
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// A directory that cannot be resolved is compared as it was spelled; the probe in
// output_target_error reports one that is missing.
std::string resolved_dir(const std::string &dir) {
    char real[PATH_MAX];
    return realpath(dir.c_str(), real) ? real : dir;
}

std::string dir_part(const std::string &path) {
    const auto slash = path.rfind('/');
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string name_part(const std::string &path) {
    return path.substr(path.rfind('/') + 1);
}

// `path` has a slash. `follow` for a data file, which may be a link to the file it is; an output
// never is.
place place_of(const std::string &path, bool follow) {
    // Only the directory is resolved, not the last name, so a path gets a place even when nothing
    // is there yet.
    place at;
    at.resolved = path_in(resolved_dir(dir_part(path)), name_part(path));
    struct stat status;
    if ((follow ? stat(path.c_str(), &status) : lstat(path.c_str(), &status)) == 0) {
        at.exists = true;
        at.device = status.st_dev;
        at.inode = status.st_ino;
    }
    return at;
}

// The resolved path matches two names for a file that does not exist yet; device and inode match
// hard links, and a data file reached through a link, whose paths differ.
bool same_file(const place &a, const place &b) {
    return a.resolved == b.resolved ||
           (a.exists && b.exists && a.device == b.device && a.inode == b.inode);
}

std::string cannot_write(const std::string &path, const std::string &why) {
    return "cannot write " + in_quotes(path) + ": " + why;
}

// The frame of a file this run dumps, by its name in the dump directory; 0 for another name.
long dumped_frame(const std::string &name) {
    const auto dot = name.rfind('.');
    if (name.rfind("frame-", 0) != 0 || dot == std::string::npos)
        return 0;
    // The prefix is 6 characters long, so in frame-000120.png the dot is at 12 and the digits are
    // 000120, frame 120. The limit of ten digits keeps atol within a 64-bit long.
    const std::string digits = name.substr(6, dot - 6);
    if (digits.empty() || digits.size() > 10 ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        return 0;
    const long frame = std::atol(digits.c_str());
    // A frame past the run's last one is never dumped, so its file is no conflict; 0 frames means
    // no such limit.
    const bool listed = frame_listed(options().dumps, frame) &&
                        (options().frames == 0 || frame <= options().frames);
    // The name must be exactly what dump_name makes for a kind this run writes, so a different
    // padding or extension does not count.
    for (int kind = 0; listed && kind < dump_kinds(options().dump_raw); ++kind)
        if (dump_name(frame, dump_extensions[kind]) == name)
            return frame;
    return 0;
}

// The dumped frames' names already in the dump directory: refused as any output is, and when
// they are regular files, replaced only with --overwrite.
std::string dumps_error() {
    if (options().dumps.empty())
        return "";
    const std::string &dir = options().dump_dir;
    std::vector<std::string> taken;
    // A directory that cannot be opened gives no names, and so no error from here.
    if (DIR *listing = opendir(dir.c_str())) {
        while (const dirent *entry = readdir(listing))
            if (dumped_frame(entry->d_name))
                taken.push_back(entry->d_name);
        closedir(listing);
    }
    // readdir gives names in no set order; sorting makes the message name the same file each time.
    std::sort(taken.begin(), taken.end());
    for (const std::string &name : taken) {
        struct stat status;
        const std::string path = path_in(dir, name);
        if (lstat(path.c_str(), &status) == 0)
            if (auto error = existing_target_error(path, status); !error.empty())
                return error;
    }
    if (taken.empty() || options().overwrite)
        return "";
    std::string more;
    // With three names taken, the message gives the first and adds "and 2 more".
    if (taken.size() > 1)
        more = " and " + std::to_string(taken.size() - 1) + " more";
    return "the dump directory " + in_quotes(dir) + " holds " + taken.front() + more +
           ", which this run would write; only --overwrite (-y) replaces them";
}

struct output {
    const char *option; // what asked for it, as a message names it
    std::string path;
};

} // namespace

std::string outputs_error() {
    std::vector<place> data;
    const std::string data_dir = options().data_dir.empty() ? "." : options().data_dir;
    // Kept in the order of data_files, so that data[n] and data_files[n] are the same file in the
    // message below.
    for (const data_file &file : data_files)
        data.push_back(place_of(path_in(data_dir, file.name), true));
    const std::string dump_dir = resolved_dir(options().dump_dir);

    std::vector<output> outputs;
    for (const output &each :
         {output{"--record", options().record}, output{"--save-keys", options().save_keys},
          output{"--inspect", inspect_path()}})
        if (!each.path.empty())
            outputs.push_back(each);
    std::vector<place> checked;
    for (const output &each : outputs) {
        if (auto error = output_target_error(each.path); !error.empty())
            return error;
        const place at = place_of(each.path, false);
        for (std::size_t n = 0; n < data.size(); ++n)
            if (same_file(at, data[n]))
                return cannot_write(each.path, std::string("it is ") + data_files[n].name +
                                                   " of the data set in use, which vuelo "
                                                   "only reads");
        // Each output that passes adds one place, so checked[n] belongs to outputs[n]; this
        // output's own place is added only at the end and is not compared with itself.
        for (std::size_t n = 0; n < checked.size(); ++n)
            if (same_file(at, checked[n]))
                return cannot_write(each.path, std::string("both ") + outputs[n].option + " and " +
                                                   each.option + " name it");
        // The frame need not be there yet: the name alone shows that the run would write it twice.
        if (!options().dumps.empty() && dir_part(at.resolved) == dump_dir &&
            dumped_frame(name_part(at.resolved)))
            return cannot_write(each.path,
                                std::string("both --dump-frames and ") + each.option + " name it");
        if (at.exists && !options().overwrite)
            return cannot_write(each.path,
                                "it is there already, and only --overwrite (-y) replaces it");
        checked.push_back(at);
    }
    return dumps_error();
}

#include "write_files.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

void write_whole(const fs::path &path, const named_file &file) {
    std::FILE *out = std::fopen(path.c_str(), "wb");
    if (!out)
        throw write_error("cannot write '" + path.string() + "': " + std::strerror(errno));
    const bool written = std::fwrite(file.data, 1, file.size, out) == file.size;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed)
        throw write_error("cannot write '" + path.string() + "': " + std::strerror(errno));
}

} // namespace

void write_data_set(const data_set &set, const std::string &dir) {
    std::error_code error;
    fs::create_directories(dir, error);
    if (!fs::is_directory(dir))
        throw write_error("cannot create directory '" + dir + "'" +
                          (error ? ": " + error.message() : ""));

    const std::vector<named_file> files = files_of(set);
    const std::string suffix = ".tmp" + std::to_string(getpid());
    std::vector<fs::path> written;
    try {
        for (const named_file &file : files) {
            written.push_back(fs::path(dir) / (file.name + suffix));
            write_whole(written.back(), file);
        }
        for (std::size_t i = 0; i < files.size(); ++i) {
            fs::rename(written[i], fs::path(dir) / files[i].name, error);
            if (error)
                throw write_error("cannot rename into '" + dir + "': " + error.message());
        }
    } catch (const write_error &) {
        for (const fs::path &path : written)
            fs::remove(path, error);
        throw;
    }
}

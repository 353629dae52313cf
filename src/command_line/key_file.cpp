/*
 * Reads a saved key script whole into memory: the file is opened, its type and size are checked on
 * the open descriptor, its bytes are read, and the text is trimmed and checked before the caller's
 * string is touched.
 */
#include "command_line/key_file.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Some six million keys: more than any run types.
constexpr off_t largest_key_file = 64 * 1024 * 1024;

// Reads errno, so it must run before another call can change it.
std::string failed(const char *what) {
    return std::string(what) + ": " + std::strerror(errno);
}

} // namespace

std::string read_key_file(const std::string &path, std::string &script) {
    // Not blocking, so a fifo is refused by its type rather than waited on.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return failed("cannot be opened");
    struct stat status {};
    std::string problem;
    if (fstat(fd, &status) != 0)
        problem = failed("cannot be read");
    else if (S_ISDIR(status.st_mode))
        problem = "is a directory";
    else if (!S_ISREG(status.st_mode))
        problem = "is not a regular file";
    else if (status.st_size > largest_key_file)
        problem = "is " + std::to_string(status.st_size) + " bytes, more than a key file's 64 MiB";
    std::string text;
    if (problem.empty()) {
        text.resize(static_cast<std::size_t>(status.st_size));
        std::size_t got = 0;
        for (ssize_t n; got < text.size(); got += static_cast<std::size_t>(n))
            if ((n = read(fd, &text[got], text.size() - got)) <= 0) {
                // An n of 0 is the end of a file that shrank after fstat; the text is then cut to
                // what arrived.
                if (n < 0)
                    problem = failed("cannot be read");
                break;
            }
        text.resize(got);
    }
    close(fd);
    if (!problem.empty())
        return problem;
    // Trimmed before the check below, so a final newline passes while one inside the script is
    // refused.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' ||
                             text.back() == '\t'))
        text.pop_back();
    // Where char is signed, bytes above 0x7F are negative and fail the first test.
    for (const char ch : text)
        if (ch < 0x20 || ch > 0x7E)
            return "holds bytes that are not a key script";
    script = text;
    return "";
}

#pragma once
// Special files to point the program's files at, made in a test's own folder: a FIFO, and a
// character device (the null device's numbers through mknod as root, else a link to /dev/null,
// which no one but root could replace). POSIX only.

#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace vpspecial {

namespace fs = std::filesystem;

// The path of a new FIFO, or "" when the folder's file system has none.
inline std::string makeFifo(const fs::path& folder, const char* name) {
    const std::string path = (folder / name).string();
    return ::mkfifo(path.c_str(), 0600) == 0 ? path : std::string();
}

// The path of a character device that writes go nowhere on.
inline std::string makeNullDevice(const fs::path& folder, const char* name) {
    const std::string path = (folder / name).string();
    if (::geteuid() == 0 && ::mknod(path.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) {
        return path;
    }
    return ::symlink("/dev/null", path.c_str()) == 0 ? path : std::string();
}

inline bool isFifo(const std::string& path) {
    return fs::is_fifo(fs::status(path));
}

inline bool isCharDevice(const std::string& path) {
    return fs::is_character_file(fs::status(path));
}

// The reading end of a FIFO, opened without waiting, so that a writer finds a reader there.
class FifoReader {
public:
    explicit FifoReader(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~FifoReader() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FifoReader(const FifoReader&) = delete;
    FifoReader& operator=(const FifoReader&) = delete;
    bool open() const { return fd_ >= 0; }
    // What has been written so far.
    std::string drain() {
        std::string text;
        char buffer[4096];
        for (ssize_t got; (got = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            text.append(buffer, static_cast<std::size_t>(got));
        }
        return text;
    }

private:
    int fd_;
};

} // namespace vpspecial

#include "runtime/sys/Files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace j2me::sys {

namespace {

// Opening without waiting keeps a pipe that has no writer from blocking; anything but a regular
// file is then refused before a byte is read. Returns -1 on failure, with `size` unset.
int openRegularFile(const std::string& path, uint64_t& size) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0) {
        ::close(fd);
        return -1;
    }
    size = static_cast<uint64_t>(status.st_size);
    return fd;
}

// Reads until `bytes` is full or the file ends; the number of bytes read, or -1 on an error.
ssize_t readFully(int fd, uint8_t* bytes, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
        const ssize_t got = ::read(fd, bytes + done, count - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

} // namespace

Result<std::vector<uint8_t>> readWholeFile(const std::string& path, std::size_t maxSize) {
    uint64_t size = 0;
    const int fd = openRegularFile(path, size);
    if (fd < 0) {
        return cannotRead(path);
    }
    std::vector<uint8_t> out;
    bool ok = size <= maxSize && size <= static_cast<uint64_t>(SSIZE_MAX);
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        ok = readFully(fd, out.data(), out.size()) == static_cast<ssize_t>(out.size());
    }
    ::close(fd);
    if (!ok) {
        return cannotRead(path);
    }
    return out;
}

Result<std::vector<uint8_t>> readFileStart(const std::string& path, std::size_t count) {
    uint64_t size = 0;
    const int fd = openRegularFile(path, size);
    if (fd < 0) {
        return cannotRead(path);
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(std::min<uint64_t>(count, size)));
    const ssize_t got = readFully(fd, bytes.data(), bytes.size());
    ::close(fd);
    if (got < 0) {
        return cannotRead(path);
    }
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

} // namespace j2me::sys

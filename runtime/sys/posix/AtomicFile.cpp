#include "runtime/sys/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace j2me::sys {

namespace {

Error cannotWrite(const std::string& path) {
    return makeError("cannot write " + path);
}

bool writeAll(int fd, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::string folderOf(const std::string& path) {
    std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Makes the rename durable. A folder that cannot be opened for syncing (some file systems refuse)
// does not undo a write that has already replaced the file.
void syncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The file a write replaces: a symbolic link is followed, so the player's link stays and the file
// it points at gets the new bytes. A link that leads nowhere is replaced itself.
std::string replacedFile(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    char* target = ::realpath(path.c_str(), nullptr);
    if (target == nullptr) {
        return path;
    }
    std::string resolved(target);
    std::free(target);
    return resolved;
}

// What a file that is not regular is, for the refusal.
const char* describeKind(mode_t mode) {
    if (S_ISFIFO(mode)) {
        return "a FIFO";
    }
    if (S_ISCHR(mode)) {
        return "a character device";
    }
    if (S_ISBLK(mode)) {
        return "a block device";
    }
    if (S_ISSOCK(mode)) {
        return "a socket";
    }
    if (S_ISDIR(mode)) {
        return "a folder";
    }
    return "a special file";
}

// Opens the temporary file without following a link put in its place, and without waiting on a
// FIFO there; anything but a regular file is refused.
int openTemporary(const std::string& temporary) {
    int fd =
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (fd < 0) {
        return -1;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

Result<void> checkReplaceable(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || S_ISREG(status.st_mode)) {
        return {};
    }
    return makeError(std::string("is ") + describeKind(status.st_mode) + ", not a regular file");
}

bool isSpecialFile(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

Result<void> writeToSpecialFile(const std::string& path, std::span<const uint8_t> bytes) {
    int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return cannotWrite(path);
    }
    struct stat status {};
    bool ok = ::fstat(fd, &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
    // The reader is there; from now on a full pipe waits for it to catch up.
    const int flags = ok ? ::fcntl(fd, F_GETFL) : -1;
    ok = ok && flags >= 0 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0 && writeAll(fd, bytes);
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        return cannotWrite(path);
    }
    return {};
}

Result<void> writeFileAtomic(const std::string& requestedPath, std::span<const uint8_t> bytes) {
    const std::string path = replacedFile(requestedPath);
    if (const Result<void> replaceable = checkReplaceable(path); !replaceable) {
        return makeError("cannot write " + requestedPath + ": " + replaceable.errorText());
    }
    const std::string temporary = path + ".tmp";
    int fd = openTemporary(temporary);
    if (fd < 0) {
        return cannotWrite(requestedPath);
    }
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) {
        ok = ::rename(temporary.c_str(), path.c_str()) == 0;
    }
    if (!ok) {
        ::unlink(temporary.c_str());
        return cannotWrite(requestedPath);
    }
    syncFolder(folderOf(path));
    return {};
}

} // namespace j2me::sys

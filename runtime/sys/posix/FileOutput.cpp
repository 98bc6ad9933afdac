/*
 * Writes bytes to files or standard output and creates folder chains, reporting failure through
 * return values.
 */
#include "runtime/sys/FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace j2me::sys {

bool writeWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so that it happens even after a short write; it also flushes, so its
    // failure counts.
    return std::fclose(file) == 0 && ok;
}

std::FILE* openWriteStream(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

namespace {

bool isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

bool createDirectories(const std::string& path) {
    // For "/a/b" this makes "/a"; starting at 1 avoids an empty parent.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        if (::mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) {
            return false;
        }
    }
    if (::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) {
        return false;
    }
    // EEXIST also occurs when a plain file has the name.
    return isDirectory(path);
}

bool writeStandardOutput(std::span<const uint8_t> bytes) {
    return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size() && std::fflush(stdout) == 0;
}

} // namespace j2me::sys

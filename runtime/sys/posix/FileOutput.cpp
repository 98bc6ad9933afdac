/*
 * Writes whole files and standard output through C streams, and creates folder paths one level at
 * a time. Failures come back as errors that name the path or stream.
 */
#include "runtime/sys/FileOutput.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace j2me::sys {

Result<void> writeWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return makeError("cannot write " + path);
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose runs first in the condition so the stream is closed even after a short write; it also
    // flushes buffered bytes, so a full disk may show up only here.
    if (std::fclose(file) != 0 || !ok) {
        return makeError("cannot write " + path);
    }
    return {};
}

std::FILE* openWriteStream(const std::string& path) {
    return std::fopen(path.c_str(), "wb");
}

namespace {

Error cannotCreate(const std::string& path) {
    return makeError("cannot create " + path);
}

bool isDirectory(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

} // namespace

Result<void> createDirectories(const std::string& path) {
    // Searching from index 1 skips a leading root slash: "/a/b/c" makes "/a", then "/a/b", and
    // leaves the full path to the call after the loop.
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        std::string parent = path.substr(0, slash);
        if (::mkdir(parent.c_str(), 0777) != 0 && errno != EEXIST) {
            return cannotCreate(path);
        }
    }
    // EEXIST is also reported when a plain file has this name, so the directory check decides.
    if ((::mkdir(path.c_str(), 0777) != 0 && errno != EEXIST) || !isDirectory(path)) {
        return cannotCreate(path);
    }
    return {};
}

Result<void> writeStandardOutput(std::span<const uint8_t> bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        return makeError("cannot write standard output");
    }
    return {};
}

} // namespace j2me::sys

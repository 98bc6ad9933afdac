/*
 * Writes files and standard output through C streams and creates folder paths with Windows calls.
 * Paths arrive as narrow strings and are widened just before each system call. Folder creation
 * first works out where the root part ends, then makes each parent in turn, accepting both slash
 * styles.
 */
#include "runtime/sys/FileOutput.h"

#include "runtime/sys/win32/WideText.h"

#include <windows.h>

namespace j2me::sys {

Result<void> writeWholeFile(const std::string& path, std::span<const uint8_t> bytes) {
    std::FILE* file = openWriteStream(path);
    if (file == nullptr) {
        return makeError("cannot write " + path);
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Closing comes first so it happens even after a failed write, and a flush error at close
    // counts as a failure too.
    if (std::fclose(file) != 0 || !ok) {
        return makeError("cannot write " + path);
    }
    return {};
}

std::FILE* openWriteStream(const std::string& path) {
    return _wfopen(widen(path).c_str(), L"wb");
}

namespace {

bool isDirectory(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool makeFolder(const std::string& path) {
    // An existing plain file gives the same error code as an existing folder, so success here does
    // not prove that a folder is there.
    return CreateDirectoryW(widen(path).c_str(), nullptr) != 0 || GetLastError() == ERROR_ALREADY_EXISTS;
}

// Where the first folder below the root starts: after "C:/", "//server/share/" or "/".
std::size_t firstFolderStart(const std::string& path) {
    // For "C:/games/saves" the search starts at index 3 and finds the slash at 8, so "C:/games" is
    // the first folder made and the drive root is never attempted.
    if (path.size() >= 2 && path[1] == ':') {
        return 3;
    }
    if (path.size() >= 2 && (path[0] == '/' || path[0] == '\\') && (path[1] == '/' || path[1] == '\\')) {
        std::size_t share = path.find_first_of("/\\", 2);
        return share == std::string::npos ? path.size() : path.find_first_of("/\\", share + 1);
    }
    return 1;
}

} // namespace

Result<void> createDirectories(const std::string& path) {
    for (std::size_t slash = path.find_first_of("/\\", firstFolderStart(path)); slash != std::string::npos;
         slash = path.find_first_of("/\\", slash + 1)) {
        if (!makeFolder(path.substr(0, slash))) {
            return makeError("cannot create " + path);
        }
    }
    // The result is ignored because the check below settles it: the call succeeds exactly when the
    // path ends up being a folder, whoever made it.
    makeFolder(path);
    if (!isDirectory(widen(path))) {
        return makeError("cannot create " + path);
    }
    return {};
}

Result<void> writeStandardOutput(std::span<const uint8_t> bytes) {
    // Flushing here brings out a write error that would otherwise stay hidden in the stream's
    // buffer.
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        return makeError("cannot write standard output");
    }
    return {};
}

} // namespace j2me::sys

#include "runtime/sys/Files.h"

#include "runtime/sys/win32/WideText.h"

#include <algorithm>
#include <windows.h>

namespace j2me::sys {

namespace {

// A file on a disk, not a pipe or a device (which could block or never end); folders do not open
// without backup semantics. INVALID_HANDLE_VALUE on failure, with `size` unset.
HANDLE openRegularFile(const std::string& path, uint64_t& size) {
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return file;
    }
    LARGE_INTEGER length{};
    if (GetFileType(file) != FILE_TYPE_DISK || GetFileSizeEx(file, &length) == 0 || length.QuadPart < 0) {
        CloseHandle(file);
        return INVALID_HANDLE_VALUE;
    }
    size = static_cast<uint64_t>(length.QuadPart);
    return file;
}

// Reads until `bytes` is full or the file ends; false on an error. `done` counts what was read.
bool readFully(HANDLE file, uint8_t* bytes, std::size_t count, std::size_t& done) {
    done = 0;
    while (done < count) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(count - done, 1u << 30));
        DWORD got = 0;
        if (ReadFile(file, bytes + done, piece, &got, nullptr) == 0) {
            return false;
        }
        if (got == 0) {
            break;
        }
        done += got;
    }
    return true;
}

} // namespace

Result<std::vector<uint8_t>> readWholeFile(const std::string& path, std::size_t maxSize) {
    uint64_t size = 0;
    HANDLE file = openRegularFile(path, size);
    if (file == INVALID_HANDLE_VALUE) {
        return cannotRead(path);
    }
    std::vector<uint8_t> out;
    bool ok = size <= maxSize && size <= 0x7FFFFFFF;
    if (ok) {
        out.resize(static_cast<std::size_t>(size));
        std::size_t done = 0;
        ok = readFully(file, out.data(), out.size(), done) && done == out.size();
    }
    CloseHandle(file);
    if (!ok) {
        return cannotRead(path);
    }
    return out;
}

Result<std::vector<uint8_t>> readFileStart(const std::string& path, std::size_t count) {
    uint64_t size = 0;
    HANDLE file = openRegularFile(path, size);
    if (file == INVALID_HANDLE_VALUE) {
        return cannotRead(path);
    }
    std::vector<uint8_t> bytes(static_cast<std::size_t>(std::min<uint64_t>(count, size)));
    std::size_t done = 0;
    const bool ok = readFully(file, bytes.data(), bytes.size(), done);
    CloseHandle(file);
    if (!ok) {
        return cannotRead(path);
    }
    bytes.resize(done);
    return bytes;
}

} // namespace j2me::sys

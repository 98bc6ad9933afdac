#include "runtime/sys/AtomicFile.h"

#include "runtime/sys/win32/WideText.h"

#include <algorithm>
#include <windows.h>

namespace j2me::sys {

namespace {

Error cannotWrite(const std::string& path) {
    return makeError("cannot write " + path);
}

bool writeAll(HANDLE file, std::span<const uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const DWORD piece = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - done, 1u << 30));
        DWORD written = 0;
        if (WriteFile(file, bytes.data() + done, piece, &written, nullptr) == 0 || written == 0) {
            return false;
        }
        done += written;
    }
    return true;
}

// The file a write replaces: a symbolic link (a reparse point) is followed, so the player's link
// stays and the file it points at gets the new bytes. A link that leads nowhere is replaced itself.
std::wstring replacedFile(const std::wstring& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return path;
    }
    HANDLE file = CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return path;
    }
    std::wstring target(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    if (length >= target.size()) {
        target.resize(length);
        length = GetFinalPathNameByHandleW(file, target.data(), static_cast<DWORD>(target.size()), 0);
    }
    CloseHandle(file);
    if (length == 0 || length >= target.size()) {
        return path;
    }
    target.resize(length);
    return target;
}

// What the file at `path` is to a stream: FILE_TYPE_DISK for files and folders, FILE_TYPE_CHAR
// for devices such as NUL or a serial port, FILE_TYPE_PIPE for a pipe; FILE_TYPE_UNKNOWN when it
// cannot be opened (or does not exist).
DWORD streamTypeOf(const std::wstring& path) {
    HANDLE file = CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                              FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return FILE_TYPE_UNKNOWN;
    }
    const DWORD type = GetFileType(file);
    CloseHandle(file);
    return type;
}

} // namespace

Result<void> checkReplaceable(const std::string& path) {
    const std::wstring wide = widen(path);
    switch (streamTypeOf(wide)) {
    case FILE_TYPE_CHAR:
        return makeError("is a device, not a regular file");
    case FILE_TYPE_PIPE:
        return makeError("is a pipe, not a regular file");
    case FILE_TYPE_DISK: {
        const DWORD attributes = GetFileAttributesW(wide.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return makeError("is a folder, not a regular file");
        }
        return {};
    }
    default:
        return {};
    }
}

bool isSpecialFile(const std::string& path) {
    const DWORD type = streamTypeOf(widen(path));
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE;
}

Result<void> writeToSpecialFile(const std::string& path, std::span<const uint8_t> bytes) {
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return cannotWrite(path);
    }
    const DWORD type = GetFileType(file);
    bool ok = (type == FILE_TYPE_CHAR || type == FILE_TYPE_PIPE) && writeAll(file, bytes);
    ok = CloseHandle(file) != 0 && ok;
    if (!ok) {
        return cannotWrite(path);
    }
    return {};
}

Result<void> writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    if (const Result<void> replaceable = checkReplaceable(path); !replaceable) {
        return makeError("cannot write " + path + ": " + replaceable.errorText());
    }
    const std::wstring target = replacedFile(widen(path));
    const std::wstring temporary = target + L".tmp";
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return cannotWrite(path);
    }
    bool ok = writeAll(file, bytes) && FlushFileBuffers(file) != 0;
    ok = CloseHandle(file) != 0 && ok;
    // The write-through flag returns only when the rename itself is on the disk.
    if (ok) {
        ok = MoveFileExW(temporary.c_str(), target.c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    }
    if (!ok) {
        DeleteFileW(temporary.c_str());
        return cannotWrite(path);
    }
    return {};
}

} // namespace j2me::sys

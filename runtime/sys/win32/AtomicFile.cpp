#include "runtime/sys/AtomicFile.h"

#include "runtime/sys/win32/WideText.h"

#include <algorithm>
#include <windows.h>

namespace j2me::sys {

namespace {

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

} // namespace

bool writeFileAtomic(const std::string& path, std::span<const uint8_t> bytes) {
    const std::wstring target = widen(path);
    const std::wstring temporary = widen(path + ".tmp");
    HANDLE file = CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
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
    }
    return ok;
}

} // namespace j2me::sys

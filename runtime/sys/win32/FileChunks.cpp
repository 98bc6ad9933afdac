/*
 * Reads a file front to back into one reused 1 MiB buffer and passes each piece to the callback.
 * The span is valid only during that call, since the next read overwrites the same memory.
 */
#include "runtime/sys/FileChunks.h"

#include "runtime/sys/Files.h"

#include "runtime/sys/win32/WideText.h"

#include <vector>
#include <windows.h>

namespace j2me::sys {

Result<void> readFileInChunks(const std::string& path,
                              const std::function<void(std::span<const uint8_t>)>& consume) {
    // Sharing only for reading makes the open fail while another handle has write access, and
    // keeps new writers out until the handle is closed.
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return cannotRead(path);
    }
    std::vector<uint8_t> buffer(1 << 20);
    bool ok = true;
    for (;;) {
        DWORD got = 0;
        if (ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr) == 0) {
            ok = false;
            break;
        }
        // A successful read of zero bytes marks the end, so an empty file never reaches the
        // callback.
        if (got == 0) {
            break;
        }
        consume(std::span<const uint8_t>(buffer.data(), got));
    }
    CloseHandle(file);
    if (!ok) {
        return cannotRead(path);
    }
    return {};
}

} // namespace j2me::sys

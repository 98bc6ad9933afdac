#include "runtime/sys/Files.h"

#include "runtime/sys/win32/WideText.h"

#include <windows.h>

namespace j2me::sys {

bool readWholeFile(const std::string& path, std::vector<uint8_t>& out) {
    HANDLE file = CreateFileW(widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return false; // also for folders, which open only with backup semantics
    }
    LARGE_INTEGER size{};
    bool ok = GetFileSizeEx(file, &size) != 0 && size.QuadPart >= 0 && size.QuadPart <= 0x7FFFFFFF;
    if (ok) {
        out.resize(static_cast<std::size_t>(size.QuadPart));
        std::size_t done = 0;
        while (ok && done < out.size()) {
            DWORD got = 0;
            ok = ReadFile(file, out.data() + done, static_cast<DWORD>(out.size() - done), &got, nullptr) !=
                     0 &&
                 got > 0;
            done += got;
        }
    }
    CloseHandle(file);
    return ok;
}

} // namespace j2me::sys

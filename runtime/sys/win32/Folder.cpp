#include "runtime/sys/Folder.h"

#include "runtime/sys/win32/WideText.h"

#include <windows.h>

namespace j2me::sys {

bool listRegularFiles(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW(widen(folder + "/*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_FILE_NOT_FOUND; // an empty folder
    }
    do {
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(narrow(entry.cFileName));
        }
    } while (FindNextFileW(listing, &entry) != 0);
    FindClose(listing);
    return true;
}

bool isRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isLink(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool deleteFile(const std::string& path) {
    return DeleteFileW(widen(path).c_str()) != 0;
}

} // namespace j2me::sys

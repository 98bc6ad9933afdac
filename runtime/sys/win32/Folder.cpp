/*
 * Lists, examines and deletes files by UTF-8 path. Each call widens the path for the wide Windows
 * function and reports failure as an error result, or as false in the two yes-or-no checks.
 */
#include "runtime/sys/Folder.h"

#include "runtime/sys/win32/WideText.h"

#include <windows.h>

namespace j2me::sys {

Result<std::vector<std::string>> listRegularFiles(const std::string& folder) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    HANDLE listing = FindFirstFileW(widen(folder + "/*").c_str(), &entry);
    if (listing == INVALID_HANDLE_VALUE) {
        if (GetLastError() == ERROR_FILE_NOT_FOUND) { // an empty folder
            return names;
        }
        return makeError("cannot list " + folder);
    }
    do {
        // The "*" pattern also yields the "." and ".." entries; they carry the directory
        // attribute, so they drop out here together with the subfolders.
        if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            names.push_back(narrow(entry.cFileName));
        }
    } while (FindNextFileW(listing, &entry) != 0);
    FindClose(listing);
    return names;
}

bool isRegularFile(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isLink(const std::string& path) {
    // For a symbolic link these are the attributes of the link itself, not of its target.
    const DWORD attributes = GetFileAttributesW(widen(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

Result<void> deleteFile(const std::string& path) {
    if (DeleteFileW(widen(path).c_str()) == 0) {
        return makeError("cannot delete " + path);
    }
    return {};
}

} // namespace j2me::sys

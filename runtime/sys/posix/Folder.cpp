/*
 * Lists, tests and deletes directory entries through POSIX calls. Listing and the single-path test
 * share one helper, so both follow symbolic links and agree on what counts as a regular file.
 */
#include "runtime/sys/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace j2me::sys {

namespace {

bool isRegularFileIn(int folderFd, const char* name) {
    struct stat status {};
    return ::fstatat(folderFd, name, &status, 0) == 0 && S_ISREG(status.st_mode);
}

} // namespace

Result<std::vector<std::string>> listRegularFiles(const std::string& folder) {
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return makeError("cannot list " + folder);
    }
    std::vector<std::string> names;
    // This descriptor belongs to the listing and is closed by closedir. Looking names up relative
    // to it avoids joining each one to the folder path.
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (isRegularFileIn(folderFd, entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    return names;
}

bool isRegularFile(const std::string& path) {
    return isRegularFileIn(AT_FDCWD, path.c_str());
}

bool isLink(const std::string& path) {
    struct stat status {};
    // lstat examines the link itself, where stat would report on its target.
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

Result<void> deleteFile(const std::string& path) {
    if (::unlink(path.c_str()) != 0) {
        return makeError("cannot delete " + path);
    }
    return {};
}

} // namespace j2me::sys

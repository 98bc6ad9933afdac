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

bool listRegularFiles(const std::string& folder, std::vector<std::string>& names) {
    names.clear();
    DIR* listing = ::opendir(folder.c_str());
    if (listing == nullptr) {
        return false;
    }
    const int folderFd = ::dirfd(listing);
    while (const dirent* entry = ::readdir(listing)) {
        if (isRegularFileIn(folderFd, entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    ::closedir(listing);
    return true;
}

bool isRegularFile(const std::string& path) {
    return isRegularFileIn(AT_FDCWD, path.c_str());
}

bool isLink(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

bool deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

} // namespace j2me::sys

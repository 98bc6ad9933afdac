#include "runtime/rms/StoreFiles.h"

#include "runtime/sys/AtomicFile.h"
#include "runtime/sys/Files.h"
#include "runtime/sys/Folder.h"

#include <utility>

namespace j2me {

namespace {

std::string& saveDirPath() {
    static std::string path;
    return path;
}

StoreFiles* installedStoreFiles = nullptr;

std::string folderPath() {
    return saveDir().empty() ? std::string(".") : saveDir();
}

std::string storePath(std::string_view name) {
    std::string path = folderPath();
    path += sys::pathSeparator;
    path += name;
    return path;
}

} // namespace

bool isSafeStoreName(std::string_view name) {
    // "." would name the folder itself.
    return !name.empty() && name != "." &&
           name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

void setSaveDir(std::string path) {
    saveDirPath() = std::move(path);
}

const std::string& saveDir() {
    return saveDirPath();
}

void setStoreFiles(StoreFiles* files) {
    installedStoreFiles = files;
}

StoreFiles& storeFiles() {
    static SaveFolderStoreFiles saveFolderFiles;
    return installedStoreFiles != nullptr ? *installedStoreFiles : saveFolderFiles;
}

bool SaveFolderStoreFiles::readStoreFile(std::string_view name, std::vector<uint8_t>& out) {
    if (!isSafeStoreName(name)) {
        return false;
    }
    // A sub-folder of the same name is no store (and cannot be read as one).
    const std::string path = storePath(name);
    if (!sys::isRegularFile(path)) {
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!sys::readWholeFile(path, bytes)) {
        return false;
    }
    out = std::move(bytes);
    return true;
}

bool SaveFolderStoreFiles::writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) {
    return isSafeStoreName(name) && sys::writeFileAtomic(storePath(name), bytes);
}

bool SaveFolderStoreFiles::deleteStoreFile(std::string_view name) {
    return isSafeStoreName(name) && sys::deleteFile(storePath(name));
}

std::vector<std::string> SaveFolderStoreFiles::listStoreFiles() {
    std::vector<std::string> names;
    sys::listRegularFiles(folderPath(), names);
    return names;
}

bool MemoryStoreFiles::readStoreFile(std::string_view name, std::vector<uint8_t>& out) {
    auto found = memoryStores.find(name);
    if (found == memoryStores.end()) {
        return false;
    }
    out = found->second;
    return true;
}

bool MemoryStoreFiles::writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) {
    memoryStores.insert_or_assign(std::string(name), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
}

bool MemoryStoreFiles::deleteStoreFile(std::string_view name) {
    auto found = memoryStores.find(name);
    if (found == memoryStores.end()) {
        return false;
    }
    memoryStores.erase(found);
    return true;
}

std::vector<std::string> MemoryStoreFiles::listStoreFiles() {
    std::vector<std::string> names;
    for (const auto& entry : memoryStores) {
        names.push_back(entry.first);
    }
    return names;
}

} // namespace j2me

/*
 * Serves record store reads, writes, deletions and listings from files in the save folder or from
 * a map in memory. storeFiles() gives the installed layer, or the save-folder one while none is
 * installed. That layer keeps deletions and stores without records in held_, which reading,
 * deleting and listing consult along with the folder. A write that carries a record goes to disk
 * and drops its held entry; finishPendingChanges carries out the rest.
 */
#include "runtime/rms/StoreFiles.h"

#include "runtime/lang/Log.h"
#include "runtime/rms/StoreFormat.h"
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
    // With an empty folder the path would start with the separator and no longer be relative to
    // the working directory.
    return saveDir().empty() ? std::string(".") : saveDir();
}

std::string storePath(std::string_view name) {
    std::string path = folderPath();
    path += sys::pathSeparator;
    path += name;
    return path;
}

// A store with no record is its header alone.
bool holdsNoRecord(std::span<const uint8_t> bytes) {
    return bytes.size() <= storeHeaderSize;
}

// Reads only as much as tells a store from any other file, however large that file is.
bool beginsAsStore(const std::string& path) {
    const sys::Result<std::vector<uint8_t>> start = sys::readFileStart(path, storeMagicSize);
    return start && hasStoreMagic(*start);
}

SaveFolderStoreFiles& saveFolderFiles() {
    static SaveFolderStoreFiles files;
    return files;
}

} // namespace

// The length 3 given with the literal keeps the NUL among the refused characters. Two dots are
// refused anywhere, so "a..b" fails while "a.b" passes.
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
    saveFolderFiles().finishPendingChanges();
    installedStoreFiles = files;
}

StoreFiles& storeFiles() {
    return installedStoreFiles != nullptr ? *installedStoreFiles : saveFolderFiles();
}

SaveFolderStoreFiles::~SaveFolderStoreFiles() {
    finishPendingChanges();
}

bool SaveFolderStoreFiles::readStoreFile(std::string_view name, std::vector<uint8_t>& out) {
    if (!isSafeStoreName(name)) {
        return false;
    }
    const std::string path = storePath(name);
    // A held entry outranks the disk: after a deletion the old file may still lie there, and an
    // empty store may have no file at all.
    if (auto found = held_.find(path); found != held_.end()) {
        if (!found->second.emptyStore) {
            return false;
        }
        out = *found->second.emptyStore;
        return true;
    }
    // Only a regular file is a store: a sub-folder or a pipe of the same name is not read.
    sys::Result<std::vector<uint8_t>> bytes = sys::readWholeFile(path, maxStoreFileSize);
    if (!bytes) {
        return false;
    }
    out = std::move(bytes).value();
    return true;
}

bool SaveFolderStoreFiles::writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) {
    if (!isSafeStoreName(name) || bytes.size() > maxStoreFileSize) {
        return false;
    }
    const std::string path = storePath(name);
    // The header is 13 bytes, so 13 bytes or fewer are held and 14 go to disk. The held store
    // replaces a held deletion of the same path, yet the old file stays until a record is written.
    if (holdsNoRecord(bytes)) {
        held_.insert_or_assign(path, HeldChange{folderPath(), std::string(name),
                                                std::vector<uint8_t>(bytes.begin(), bytes.end())});
        return true;
    }
    if (!sys::writeFileAtomic(path, bytes)) {
        if (const sys::Result<void> replaceable = sys::checkReplaceable(path); !replaceable) {
            logLine("save record " + path + " " + replaceable.errorText() + ": left alone");
        }
        return false;
    }
    // Dropped only after the write succeeded: on failure the held change still decides what a read
    // or listing sees.
    held_.erase(path);
    return true;
}

bool SaveFolderStoreFiles::deleteStoreFile(std::string_view name) {
    if (!isSafeStoreName(name)) {
        return false;
    }
    const std::string path = storePath(name);
    auto found = held_.find(path);
    const bool exists =
        found != held_.end() ? found->second.emptyStore.has_value() : sys::isRegularFile(path);
    if (!exists) {
        return false;
    }
    // Also needed for a store that existed only as a held empty one, because an older file may lie
    // under the same path.
    held_.insert_or_assign(path, HeldChange{folderPath(), std::string(name), std::nullopt});
    return true;
}

std::vector<std::string> SaveFolderStoreFiles::listStoreFiles() {
    const std::string folder = folderPath();
    sys::Result<std::vector<std::string>> listed = sys::listRegularFiles(folder);
    std::vector<std::string> names = listed ? std::move(listed).value() : std::vector<std::string>();
    // Held names leave the list whatever their file holds: a deleted store must not show, and an
    // empty one is added below, so it appears once.
    std::erase_if(names, [&](const std::string& name) {
        return held_.contains(storePath(name)) || !beginsAsStore(storePath(name));
    });
    for (const auto& [path, change] : held_) {
        // setSaveDir may have changed the folder since the change was held; changes of another
        // folder stay in the map but are not listed.
        if (change.emptyStore && change.folder == folder) {
            names.push_back(change.name);
        }
    }
    return names;
}

void SaveFolderStoreFiles::finishPendingChanges() {
    // The keys are whole paths fixed when each change was held, so a later setSaveDir does not
    // redirect them.
    for (const auto& [path, change] : held_) {
        if (change.emptyStore) {
            (void)sys::writeFileAtomic(path, *change.emptyStore);
        } else {
            (void)sys::deleteFile(path);
        }
    }
    held_.clear();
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
    for (const auto& [name, bytes] : memoryStores) {
        // Writing accepts any bytes, so an entry without the magic can be read back but is not
        // listed.
        if (hasStoreMagic(bytes)) {
            names.push_back(name);
        }
    }
    return names;
}

} // namespace j2me

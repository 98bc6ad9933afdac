#pragma once
// Where record stores keep their bytes: one file per store in the save folder (the desktop), or
// an in-memory map (the replay checker, which must leave nothing on disk).
//
// A store name is a file name inside the save folder, never a path. Names that could reach
// outside it are refused before any layer sees them (isSafeStoreName); the file layer checks
// again so that nothing outside the folder is ever read, written or deleted.

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace j2me {

class StoreFiles {
public:
    virtual ~StoreFiles() = default;
    // Replaces `out` with the store's bytes; false when there is no such store or it cannot be read.
    virtual bool readStoreFile(std::string_view name, std::vector<uint8_t>& out) = 0;
    // Creates or replaces the store as a whole; on failure the old contents stay as they were.
    virtual bool writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) = 0;
    virtual bool deleteStoreFile(std::string_view name) = 0;
    // The names of everything that may be a store (not checked for the magic), in any order.
    virtual std::vector<std::string> listStoreFiles() = 0;
};

// Files directly inside saveDir(), each named exactly as its store, written atomically.
class SaveFolderStoreFiles final : public StoreFiles {
public:
    bool readStoreFile(std::string_view name, std::vector<uint8_t>& out) override;
    bool writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) override;
    bool deleteStoreFile(std::string_view name) override;
    std::vector<std::string> listStoreFiles() override;
};

// Every store as an entry of `memoryStores`; nothing touches the disk.
class MemoryStoreFiles final : public StoreFiles {
public:
    bool readStoreFile(std::string_view name, std::vector<uint8_t>& out) override;
    bool writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) override;
    bool deleteStoreFile(std::string_view name) override;
    std::vector<std::string> listStoreFiles() override;

    std::map<std::string, std::vector<uint8_t>, std::less<>> memoryStores;
};

// The save folder as a UTF-8 path, set by the host before the game starts. Empty means the
// working directory.
void setSaveDir(std::string path);
const std::string& saveDir();

// The layer record stores use. The installed object stays owned by the caller and must outlive
// its use; null restores the save-folder files, which are the default.
void setStoreFiles(StoreFiles* files);
StoreFiles& storeFiles();

// A name of a file inside the save folder: not empty, not ".", no '/' or '\', no "..", no NUL byte.
// (Leading slashes are removed before this test, as every store name is.)
bool isSafeStoreName(std::string_view name);

} // namespace j2me

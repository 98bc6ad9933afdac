#pragma once
// Where record stores keep their bytes: one file per store in the save folder (the desktop), or
// an in-memory map (the replay checker, which must leave nothing on disk).
//
// A store name is a file name inside the save folder, never a path. Names that could reach
// outside it are refused before any layer sees them (isSafeStoreName); the file layer checks
// again so that nothing outside the folder is ever read, written or deleted.

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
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
    // The names of everything that holds a store (its bytes begin with the store magic), in any
    // order. Only the first bytes of each candidate are looked at.
    virtual std::vector<std::string> listStoreFiles() = 0;
};

// A store file larger than this is not read or written. The game keeps its progress in one small
// store; this leaves room for scores of records of the largest size the game writes (768 KiB),
// while a stray huge file in the save folder cannot take the machine's memory.
inline constexpr std::size_t maxStoreFileSize = std::size_t{64} << 20;

// Files directly inside saveDir(), each named exactly as its store, written atomically.
//
// The game replaces its progress by deleting the store, creating it anew and adding the record.
// Each file write is atomic but that sequence is not, so two steps are held back in memory: a
// deleted store's file stays on disk (while the store counts as gone) until the store is written
// again, and a store that holds no record is not written. A kill at any moment then leaves the old
// file or the new one. What is still held back is carried out by finishPendingChanges, which runs
// when another layer is installed (the runtime does so when the game ends) and at the program's
// exit.
class SaveFolderStoreFiles final : public StoreFiles {
public:
    ~SaveFolderStoreFiles() override;
    bool readStoreFile(std::string_view name, std::vector<uint8_t>& out) override;
    bool writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) override;
    bool deleteStoreFile(std::string_view name) override;
    std::vector<std::string> listStoreFiles() override;

    // Deletes the files of deleted stores and writes the stores that hold no record.
    void finishPendingChanges();

private:
    struct HeldChange {
        std::string folder;
        std::string name;
        std::optional<std::vector<uint8_t>> emptyStore; // none: the store is deleted
    };
    std::map<std::string, HeldChange, std::less<>> held_; // by the store file's path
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
// its use; null restores the save-folder files, which are the default. Either way the save
// folder's held-back changes are carried out first.
void setStoreFiles(StoreFiles* files);
StoreFiles& storeFiles();

// A name of a file inside the save folder: not empty, not ".", no '/' or '\', no "..", no NUL byte.
// (Leading slashes are removed before this test, as every store name is.)
bool isSafeStoreName(std::string_view name);

} // namespace j2me

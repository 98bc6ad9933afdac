#pragma once
// The game's record stores for the core: the save folder's files, and beside them a copy of every
// store as it stands, which run-ahead's states carry. Loading such a state puts the stores back as
// they were, so a frame played again finds the save folder as its first playing did: the game's
// first tick in an empty folder finds no save record (and shows the language screen) both times,
// and a record written in a frame that run-ahead throws away is taken back with it. States that
// travel leave the save record alone, as the desktop's do.

#include "runtime/rms/StoreFiles.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace j2mehost {

class CoreStores final : public j2me::StoreFiles {
public:
    // Every store by name, with its bytes.
    using Contents = std::map<std::string, std::vector<uint8_t>, std::less<>>;

    bool readStoreFile(std::string_view name, std::vector<uint8_t>& out) override;
    bool writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) override;
    bool deleteStoreFile(std::string_view name) override;
    std::vector<std::string> listStoreFiles() override;

    // The stores as they stand, for a state.
    void writeState(std::vector<uint8_t>& out);
    // The stores a state holds; none when the part is damaged.
    static std::optional<Contents> readState(std::span<const uint8_t> bytes);
    // Writes and deletes the stores that differ from `contents`.
    void restore(const Contents& contents);

private:
    // The copy is made from the save folder at the first need (the folder is the game's by then).
    Contents& copy();

    j2me::SaveFolderStoreFiles files_;
    std::optional<Contents> copy_;
};

} // namespace j2mehost

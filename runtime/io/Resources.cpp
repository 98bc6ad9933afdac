/*
 * Hands out two process-wide objects, the in-memory table and the folder path, by mutable
 * reference, so whatever fills them changes what readResource sees. The table is tested afresh on
 * each lookup, so filling it switches later lookups away from the folder.
 */
#include "runtime/io/Resources.h"

#include "runtime/sys/Files.h"

#include <utility>

namespace j2me {

ResourceTable& resourceTable() {
    // Never destroyed: resources stay valid until the process ends, whatever runs at exit.
    static ResourceTable* table = new ResourceTable();
    return *table;
}

std::string& dataDir() {
    static std::string* folder = new std::string();
    return *folder;
}

sys::Result<std::vector<uint8_t>> readResource(std::string_view name) {
    const sys::Error missing = sys::makeError("missing resource " + std::string(name));
    const ResourceTable& table = resourceTable();
    if (!table.empty()) {
        auto found = table.find(name);
        if (found == table.end()) {
            return missing;
        }
        return found->second;
    }
    std::string path = dataDir();
    path += sys::pathSeparator;
    path += name;
    sys::Result<std::vector<uint8_t>> bytes = sys::readWholeFile(path);
    // The file layer's own error is dropped, so both sources report failure alike.
    if (!bytes) {
        return missing;
    }
    return bytes;
}

} // namespace j2me

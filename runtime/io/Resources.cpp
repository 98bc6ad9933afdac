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

bool readResource(std::string_view name, std::vector<uint8_t>& out) {
    const ResourceTable& table = resourceTable();
    if (!table.empty()) {
        auto found = table.find(name);
        if (found == table.end()) {
            return false;
        }
        out = found->second;
        return true;
    }
    std::string path = dataDir();
    path += sys::pathSeparator;
    path += name;
    // Read aside first: a file that fails part-way must leave `out` as it was.
    sys::Result<std::vector<uint8_t>> bytes = sys::readWholeFile(path);
    if (!bytes) {
        return false;
    }
    out = std::move(bytes).value();
    return true;
}

} // namespace j2me

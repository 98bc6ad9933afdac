#pragma once
// One resource of the demo data by its id, as the level world's makers hand them over.

#include "tools/datakit/Bytes.h"
#include "tools/datakit/Errors.h"

#include <cstdint>
#include <vector>

namespace datakit::demo {

struct DemoEntry {
    int32_t id = 0;
    Bytes bytes;
};

using DemoEntries = std::vector<DemoEntry>;

// Appends entry `id` with `bytes`, or passes on the failure that stands in their place.
inline Result<void> addEntry(DemoEntries& entries, int32_t id, Result<Bytes> bytes) {
    if (!bytes) {
        return std::move(bytes).error();
    }
    entries.push_back({id, std::move(*bytes)});
    return {};
}

} // namespace datakit::demo

#pragma once
// One resource of the demo data by its id, as the level world's makers hand them over.

#include "tools/datakit/Bytes.h"

#include <cstdint>
#include <vector>

namespace datakit::demo {

struct DemoEntry {
    int32_t id = 0;
    Bytes bytes;
};

using DemoEntries = std::vector<DemoEntry>;

} // namespace datakit::demo

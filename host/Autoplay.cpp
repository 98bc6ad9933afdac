#include "host/Autoplay.h"

#include "runtime/sys/Files.h"

#include <string_view>
#include <vector>

namespace j2mehost {

bool readAutoplayFile(const std::string& path, j2me::KeySchedule& schedule) {
    const j2me::sys::Result<std::vector<uint8_t>> bytes = j2me::sys::readWholeFile(path);
    if (!bytes) {
        return false;
    }
    j2me::readKeyScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()),
                        j2me::ScriptLayout::FreeRunning, schedule);
    return true;
}

} // namespace j2mehost

/*
 * Reads a whole key script file and parses its bytes as free-running text into the caller's
 * schedule; a failed read returns before the schedule is touched.
 */
#include "host/Autoplay.h"

#include "runtime/sys/Files.h"

#include <string_view>
#include <vector>

namespace j2mehost {

j2me::sys::Result<void> readAutoplayFile(const std::string& path, j2me::KeySchedule& schedule) {
    TRY(const std::vector<uint8_t> bytes, j2me::sys::readWholeFile(path));
    j2me::readKeyScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        j2me::ScriptLayout::FreeRunning, schedule);
    return {};
}

} // namespace j2mehost

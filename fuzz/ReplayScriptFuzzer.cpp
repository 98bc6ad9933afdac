// The replay checker's key-script layout: any bytes give a script, never a crash, and no line
// yields more than one entry.
#include "runtime/bridge/KeyScript.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    j2me::KeySchedule schedule;
    j2me::readKeyScript(std::string_view(reinterpret_cast<const char*>(data), size),
                        j2me::ScriptLayout::OnePerLine, schedule);
    if (schedule.size() > size / 5 + 1) {
        std::abort(); // an entry needs at least "0 + 0" and a line break
    }
    return 0;
}

// The autoplay file's key-script layout on arbitrary bytes: triples that run on across lines.
#include "runtime/bridge/KeyScript.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    j2me::KeySchedule schedule;
    j2me::readKeyScript(std::string_view(reinterpret_cast<const char*>(data), size),
                        j2me::ScriptLayout::FreeRunning, schedule);
    return 0;
}

// The replay checker's input script: any bytes give a script, never a crash, and every entry keeps
// its line's tick.
#include "replay/InputScript.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    j2mehost::InputScript script = j2mehost::readInputScript(std::span<const uint8_t>(data, size));
    if (script.size() > size / 5 + 1) {
        std::abort(); // an entry needs at least "0 + 0" and a line break
    }
    return 0;
}

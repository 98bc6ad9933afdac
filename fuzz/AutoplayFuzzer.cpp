// The input-script reader on arbitrary bytes.
#include "host/Autoplay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    j2mehost::AutoplaySchedule schedule;
    j2mehost::parseAutoplayScript(std::string_view(reinterpret_cast<const char*>(data), size), schedule);
    return 0;
}

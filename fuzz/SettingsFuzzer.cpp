// The settings reader on arbitrary file contents; whatever it reads must write and read back the same.
#include "host/Settings.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    j2mehost::HostSettings settings;
    j2mehost::applyDefaultBindings(settings);
    j2mehost::parseSettings(std::string_view(reinterpret_cast<const char*>(data), size), settings);
    j2mehost::HostSettings reread;
    j2mehost::parseSettings(j2mehost::formatSettings(settings), reread);
    if (j2mehost::formatSettings(reread) != j2mehost::formatSettings(settings)) {
        std::abort();
    }
    return 0;
}

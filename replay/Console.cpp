#include "replay/Console.h"

#include <cstdio>

namespace j2mehost {

void StandardConsole::out(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void StandardConsole::err(std::string_view text) {
    // Standard error is unbuffered; flushing the output first keeps the two in the order written.
    std::fflush(stdout);
    std::fwrite(text.data(), 1, text.size(), stderr);
}

} // namespace j2mehost

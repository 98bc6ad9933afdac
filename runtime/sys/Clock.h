#pragma once
#include <cstdint>

namespace j2me::sys {

// Milliseconds since 1970-01-01 UTC from the system's wall clock, rounded toward zero.
int64_t wallClockMillis();

} // namespace j2me::sys

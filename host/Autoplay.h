#pragma once
// The desktop program's autoplay files: key scripts whose triples run on across lines, delivered
// straight to the game before the tick of their number.

#include "runtime/bridge/KeyScript.h"
#include "runtime/sys/Result.h"

#include <string>

namespace j2mehost {

// Adds the file's triples up to the first that cannot be read whole; fails, adding nothing, when
// the file cannot be read whole.
j2me::sys::Result<void> readAutoplayFile(const std::string& path, j2me::KeySchedule& schedule);

} // namespace j2mehost

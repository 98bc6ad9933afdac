#pragma once
// Streaming a file through a fixed buffer, for work that needs every byte once (hashing).

#include "runtime/sys/Result.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace j2me::sys {

// Hands the file's bytes to `consume` in order, a buffer at a time. The error, "cannot read PATH",
// comes when the file cannot be opened or a read fails.
Result<void> readFileInChunks(const std::string& path,
                              const std::function<void(std::span<const uint8_t>)>& consume);

} // namespace j2me::sys

#pragma once
// An enemy behaviour table: one row per behaviour state, one signed byte per event; a positive
// entry is the state the event leads to.

#include <cstdint>

namespace format {

namespace behaviour {
inline constexpr int32_t stateCount = 34;
inline constexpr int32_t eventCount = 16;
} // namespace behaviour

} // namespace format

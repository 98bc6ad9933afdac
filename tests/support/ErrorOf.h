#pragma once
// What a failed result says, or "" for a success, so that one comparison checks either.

#include "runtime/sys/Result.h"

#include <string>

namespace vptest {

template <typename T, typename E> std::string errorOf(const j2me::sys::Result<T, E>& result) {
    return result ? std::string() : result.errorText();
}

} // namespace vptest

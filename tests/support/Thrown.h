#pragma once
// What a piece of Java code throws, as text ("java.lang.NullPointerException: message"), so that
// a test can compare it in one expectation.

#include "runtime/lang/Exceptions.h"

#include <string>

namespace testsupport {

inline constexpr const char* nothingThrown = "(nothing thrown)";

template <class Body> std::string thrownText(Body&& body) {
    try {
        body();
    } catch (j2me::JavaThrow& thrown) {
        return j2me::describe(thrown);
    }
    return nothingThrown;
}

} // namespace testsupport

#pragma once
// GoogleTest checks of a result: a failure message names what a result said, so that a test that
// expected a success shows the error it got.

#include "runtime/sys/Result.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace vptest {

template <typename T, typename E> testing::AssertionResult succeeded(const j2me::sys::Result<T, E>& result) {
    if (result) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "failed: " << result.errorText();
}

template <typename T, typename E> testing::AssertionResult failed(const j2me::sys::Result<T, E>& result) {
    if (!result) {
        return testing::AssertionSuccess() << "failed: " << result.errorText();
    }
    return testing::AssertionFailure() << "succeeded";
}

template <typename T, typename E>
testing::AssertionResult failedWith(const j2me::sys::Result<T, E>& result, std::string_view expected) {
    if (result) {
        return testing::AssertionFailure() << "succeeded, expected to fail with \"" << expected << '"';
    }
    if (result.errorText() != expected) {
        return testing::AssertionFailure()
               << "failed with \"" << result.errorText() << "\", expected \"" << expected << '"';
    }
    return testing::AssertionSuccess();
}

// For tables whose cases either succeed or fail: an expected text of none is a success.
template <typename T, typename E>
testing::AssertionResult endedAs(const j2me::sys::Result<T, E>& result, std::string_view expectedError) {
    return expectedError.empty() ? succeeded(result) : failedWith(result, expectedError);
}

} // namespace vptest

#pragma once
// How a writer refuses a request its format cannot hold (a value too wide for its field, an image
// whose samples exceed its bit depth): it returns an Error with the reason. Such a request is a
// fault in the data kit's own content, so the program stops with the reason instead of writing a
// wrong file.

#include "runtime/sys/Result.h"

#include <optional>
#include <utility>

namespace datakit {

using j2me::sys::Error;
using j2me::sys::Result;

// Takes the reason as plain characters so that a check that passes costs no string.
inline Result<void> require(bool condition, const char* reason) {
    if (!condition) {
        return j2me::sys::makeError(reason);
    }
    return {};
}

// The first failure of a builder whose steps cannot each return one (a chain of calls): the steps
// note it, and the builder returns it where its product is taken.
class FirstFailure {
public:
    void note(Result<void> step) {
        if (!step && !failure_) {
            failure_ = std::move(step).error();
        }
    }
    void note(bool condition, const char* reason) { note(require(condition, reason)); }
    // Nothing, or the first failure noted.
    Result<void> result() const {
        if (failure_) {
            return *failure_;
        }
        return {};
    }

private:
    std::optional<Error> failure_;
};

} // namespace datakit

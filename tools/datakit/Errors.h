#pragma once
// What a writer throws when it is asked for something its format cannot hold (a value too wide for
// its field, an image whose samples exceed its bit depth). Such a request is a fault in the data
// kit's own content, so it stops the program with the reason instead of writing a wrong file.

#include <stdexcept>
#include <string>

namespace datakit {

class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes the reason as plain characters so that a check that passes costs no string.
inline void require(bool condition, const char* reason) {
    if (!condition) {
        throw FormatError(reason);
    }
}

} // namespace datakit

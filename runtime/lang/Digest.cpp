/*
 * Folds values into the running hash and, when a line list is attached, records them as text too.
 */
#include "runtime/lang/Digest.h"

namespace j2me {

uint64_t DigestContext::stringHash(const Ref<String>& value) {
    if (!value) {
        return 0;
    }
    // Starting from the length gives an empty string a nonzero hash, unlike null.
    uint64_t h = lengthStart(value->length());
    for (char16_t unit : value->text()) {
        h = mix(h, unit);
    }
    return h;
}

void DigestContext::addNumber(std::string_view name, uint64_t value) {
    // The name is not hashed; values and call order are.
    hash = mix(hash, value);
    if (lines != nullptr) {
        appendLine(name, std::to_string(value));
    }
}

void DigestContext::appendLine(std::string_view name, const std::string& text) {
    std::string line;
    line.reserve(prefix.size() + name.size() + 1 + text.size());
    line.append(prefix).append(name).append(1, '=').append(text);
    lines->push_back(std::move(line));
}

} // namespace j2me

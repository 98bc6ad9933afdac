/*
 * Folds values into a running hash, so the order of calls affects the result; text lines are built
 * only when a list is attached.
 */
#include "runtime/lang/Digest.h"

namespace j2me {

uint64_t DigestContext::stringHash(const Ref<String>& value) {
    // An empty string hashes to a nonzero value, so null stays distinct.
    if (!value) {
        return 0;
    }
    uint64_t h = lengthStart(value->length());
    for (char16_t unit : value->text()) {
        h = mix(h, unit);
    }
    return h;
}

void DigestContext::addNumber(const char* name, uint64_t value) {
    hash = mix(hash, value);
    if (lines != nullptr) {
        appendLine(name, std::to_string(value));
    }
}

void DigestContext::appendLine(const char* name, const std::string& text) {
    lines->push_back(prefix + name + "=" + text);
}

} // namespace j2me

/*
 * Turns a resource lookup into a Java stream by copying the bytes found into a Java array.
 */
#include "runtime/lang/Class.h"

#include "runtime/io/Resources.h"
#include "runtime/lang/Streams.h"
#include "runtime/lang/String.h"

#include <algorithm>

namespace j2me {

std::string resourceName(const Ref<String>& name) {
    std::string utf8 = toUtf8(name);
    std::size_t slashes = utf8.find_first_not_of('/');
    // An empty or all-slash name needs its own case: substr(npos) would throw.
    return slashes == std::string::npos ? std::string() : utf8.substr(slashes);
}

Ref<InputStream> Class::getResourceAsStream(Ref<String> name) {
    if (!name) {
        throwNullPointer();
    }
    const sys::Result<std::vector<uint8_t>> bytes = readResource(resourceName(name));
    if (!bytes) {
        return nullptr;
    }
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(bytes->size()));
    // Copied as raw bytes, so 0xFF reads back as -1 in Java.
    std::copy(bytes->begin(), bytes->end(), reinterpret_cast<uint8_t*>(array->data()));
    return make<ByteArrayInputStream>(array);
}

} // namespace j2me

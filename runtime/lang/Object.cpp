/*
 * Default Object behaviour: equality by identity, a hash from the address and a fixed text.
 */
#include "runtime/lang/Object.h"

#include "runtime/lang/Class.h"
#include "runtime/lang/String.h"

namespace j2me {

int32_t Object::hashCode() {
    // Drops the low four address bits: 0x1230 hashes to 0x123.
    return static_cast<int32_t>(reinterpret_cast<std::uintptr_t>(this) >> 4);
}

bool Object::equals(Ref<Object> other) {
    return other.get() == this;
}

Ref<String> Object::toString() {
    return make<String>(u"Object");
}

Ref<Class> Object::getClass() {
    return make<Class>();
}

} // namespace j2me

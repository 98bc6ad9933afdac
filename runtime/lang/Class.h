#pragma once
#include "runtime/lang/Object.h"

#include <string>

namespace j2me {

class InputStream;

// A Java resource name as the resource lookup takes it: UTF-8, every leading '/' removed.
std::string resourceName(const Ref<String>& name);

class Class final : public Object {
public:
    // The named game resource as a new stream over a copy of its bytes, or null when absent.
    // Every leading '/' of the name is ignored.
    Ref<InputStream> getResourceAsStream(Ref<String> name);
};

} // namespace j2me

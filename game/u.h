#pragma once
// An enemy's behaviour machine. Its table and steps come with the enemies' behaviour; until then
// the actor can already hold one.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

namespace j2me {

class u : public Object {
public:
    u() = default;

    virtual void digest(DigestContext&) {}
    static void digestStatics(DigestContext&) {}
    static void digestStaticObjects(DigestContext&) {}
};

} // namespace j2me

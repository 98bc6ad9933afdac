#pragma once
// A layer record: a level layer's tile renderer with its size and view size. It is filled in
// with the levels; until then the game canvas can already name it.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

namespace j2me {

class i : public Object {
public:
    i() = default;

    virtual void digest(DigestContext&) {}
    static void digestStatics(DigestContext&) {}
    static void digestStaticObjects(DigestContext&) {}
};

} // namespace j2me

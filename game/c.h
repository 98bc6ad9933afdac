#pragma once
// A level script: the instruction bytes, the read position and the finished flag. Its interpreter
// comes with the play screen's world; until then the game canvas can already name it.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

namespace j2me {

class c : public Object {
public:
    c() = default;

    virtual void digest(DigestContext&) {}
    static void digestStatics(DigestContext&) {}
    static void digestStaticObjects(DigestContext&) {}
};

} // namespace j2me

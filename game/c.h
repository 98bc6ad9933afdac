#pragma once
// A level script: the instruction bytes, the read position and the finished flag. Its interpreter
// comes with the play screen's scripts; until then the level keeps each script's bytes in it.

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/Trace.h"

namespace j2me {

class c : public Object {
public:
    c() = default;

    // Takes `bytes` as the script and starts it from its first instruction.
    void a(Arr<int8_t> bytes) {
        trace("c.a([B)V");
        a_Ab = std::move(bytes);
        a_i = 0;
        a_z = false;
    }

    virtual void digest(DigestContext& d) {
        d.add("a_Ab", a_Ab);
        d.add("a_i", a_i);
        d.add("a_z", a_z);
    }
    static void digestStatics(DigestContext&) {}
    static void digestStaticObjects(DigestContext&) {}

    Arr<int8_t> a_Ab; // the instruction bytes
    int32_t a_i = 0;  // the read position in bytes
    bool a_z = false; // finished
};

} // namespace j2me

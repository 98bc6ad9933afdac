#pragma once
// An enemy's behaviour machine: a state and the events raised since its last step. The table
// (34 states of 16 events) says which state each event leads to; a step takes at most one
// transition, the highest-numbered marked event that has one, and forgets every mark.

#include "game/Fields.h"
#include "game/format/Behaviour.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class u : public Object {
public:
    u();

    // Takes the transition of the highest marked event that has one and clears the marks; the new
    // state, or -1 when none was taken. Without a table nothing happens and the marks stay.
    virtual int32_t a();
    virtual void a(int32_t state);
    virtual int32_t b();
    // Marks event `event` (0..15) for the next step.
    virtual void b(int32_t event);
    virtual void a(Arr<Arr<int8_t>> table);

    virtual void digest(DigestContext& d) { digestFields(*this, d); }

    static constexpr int32_t stateCount = format::behaviour::stateCount;
    static constexpr int32_t eventCount = format::behaviour::eventCount;

#define VP_U_FIELDS(X)                                                                                       \
    X(Arr<Arr<int8_t>>, a_AAb, nullptr) /* the table, or null */                                             \
    X(Arr<bool>, a_Az, nullptr)         /* the events raised since the last step */                          \
    X(int32_t, a_i, 0)                  /* the current state */
    VP_DECLARE_ROOT_FIELDS(VP_U_FIELDS)
};

} // namespace j2me

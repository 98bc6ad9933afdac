/*
 * Runs a table-driven state machine: b(event) gathers marks between steps, and a() checks them
 * against the current state's row.
 */
#include "game/u.h"

#include "runtime/lang/Trace.h"

namespace j2me {

u::u() : a_Az(newArray<bool>(eventCount)) {}

int32_t u::a() {
    trace("u.a()I");
    if (!a_AAb) {
        return -1;
    }
    int32_t next = -1;
    // A table row shorter than 16 events, or a state outside the table, has no transitions.
    Arr<int8_t> row = a_i >= 0 && a_i < a_AAb->length ? a_AAb[a_i] : Arr<int8_t>();
    // With events 3 and 7 marked and both entries positive, 7 decides. Entries of 0 or less mean
    // no transition, so no row can lead to state 0.
    for (int32_t event = eventCount - 1; event >= 0 && row; --event) {
        if (a_Az[event] && event < row->length && row[event] > 0) {
            next = row[event];
            a_i = next;
            break;
        }
    }
    // Unused marks go too, so an event this state ignores cannot fire later from another.
    for (int32_t event = 0; event < eventCount; ++event) {
        a_Az[event] = false;
    }
    return next;
}

// Pending marks survive, so the next step reads them against the new state's row.
void u::a(int32_t state) {
    trace("u.a(I)V");
    a_i = state;
}

int32_t u::b() {
    trace("u.b()I");
    return a_i;
}

void u::b(int32_t event) {
    trace("u.b(I)V");
    if (event >= 0 && event < eventCount) {
        a_Az[event] = true;
    }
}

void u::a(Arr<Arr<int8_t>> table) {
    trace("u.a([[B)V");
    a_AAb = table;
}

} // namespace j2me

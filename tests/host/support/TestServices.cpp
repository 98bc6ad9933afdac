/*
 * Runs the scripted step of a pump before its planned close, so that step's events reach the
 * program first.
 */
#include "tests/host/support/TestServices.h"

namespace j2mehost::testing {

void ScriptedWindow::pumpEvents(WindowEvents& events) {
    const int64_t pump = pumps++;
    if (pump < static_cast<int64_t>(script.size()) && script[pump]) {
        script[pump](events);
    }
    if (pump == closeAtPump) {
        events.closeRequested();
    }
}

} // namespace j2mehost::testing

#pragma once
// The translated game as the runtime bridge sees it: its static initialisers in their fixed
// order, its MIDlet, its canvas class, its game thread, its screen state and its port settings.

#include "runtime/bridge/Bridge.h"

namespace j2me {

const GameBinding& veyraGame();

} // namespace j2me

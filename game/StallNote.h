#pragma once
// Why the level in play can no longer go on, when damaged data has stopped it: a level script that
// stopped at an instruction it does not know or waits for ever, a level without layers. The game
// carries on as it always would (the player is left on a screen that never ends), but the cause is
// written to the log once and kept for the replay checker's progress lines.

#include <string>
#include <string_view>

namespace j2me::stallnote {

// Logs `cause` unless a cause is already known for this level; the first one stays.
void report(std::string_view cause);
// The cause known for the level in play; empty while nothing has stopped it.
const std::string& cause();
// A new level starts: nothing has stopped it yet.
void clear();

} // namespace j2me::stallnote

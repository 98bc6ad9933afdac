#pragma once
// The game the replay program runs, or null in a build without it: the game library provides it,
// and NoGame.cpp stands in until then.

namespace j2me {
struct GameBinding;
}

namespace j2mehost {

const j2me::GameBinding* replayedGame();

} // namespace j2mehost

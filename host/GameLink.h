#pragma once
// Where the desktop program meets pieces that are built elsewhere: the translated game, and the
// pictures of the port layer that the window shows.

namespace j2me {
struct GameBinding;
}

namespace j2mehost {

class Host;

// The game the program runs, provided by the game library the program links.
const j2me::GameBinding& translatedGame();

// Draws an in-between picture for alpha in [0, 1]; true when a new picture was made.
bool drawInBetweenPicture(double alpha);

// Shows the game's current picture (the in-between one while it is shown) with the overlay text.
void presentGame(Host& host);

} // namespace j2mehost

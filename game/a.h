#pragma once
// An actor: an animated sprite with the game fields of the player, enemies, doors and the like.
// The actor's own fields and operations come with the play screen's world; until then it is an
// animated sprite the game canvas can already name.

#include "game/o.h"

namespace j2me {

class a : public ::j2me::o {
public:
    a() = default;

    static void digestStatics(DigestContext&) {}
    static void digestStaticObjects(DigestContext&) {}
};

} // namespace j2me

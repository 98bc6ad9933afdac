// The game binding's static initialisers: each class's own, once, in the fixed order.
#include "game/Game.h"
#include "game/PortConfig.h"
#include "game/PortMenu.h"
#include "game/l.h"
#include "game/n.h"
#include "game/r.h"
#include "game/s.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Initialisers = std::vector<void (*)()>;

struct Root {
    static void clinit() {}
};
struct InheritsRoot : Root {};
struct InheritsThroughAParent : InheritsRoot {};
struct HasItsOwn : Root {
    static void clinit() {}
};
struct HasNone {};

TEST(GameStaticInitialisers, AClassRunsOnlyItsOwnInitialiserAndInItsPlace) {
    // Subclasses listed before their superclass, as "n" comes before "s".
    Initialisers list =
        j2me::ownStaticInitialisers<InheritsRoot, InheritsThroughAParent, HasItsOwn, HasNone, Root>();
    EXPECT_EQ(list, (Initialisers{&HasItsOwn::clinit, &Root::clinit}));
}

TEST(GameStaticInitialisers, TheGameRunsItsClassesInitialisersInAlphabeticalOrder) {
    EXPECT_EQ(j2me::veyraGame().staticInitialisers,
              (Initialisers{&j2me::l::clinit, &j2me::n::clinit, &j2me::r::clinit, &j2me::s::clinit,
                            &j2me::PortConfig::clinit, &j2me::PortMenu::clinit}));
}

} // namespace

// The game binding's static initialisers: each class's own, once, in the fixed order.
#include "game/Game.h"
#include "game/PortConfig.h"
#include "game/PortMenu.h"
#include "game/e.h"
#include "game/l.h"
#include "game/n.h"
#include "game/q.h"
#include "game/r.h"
#include "game/s.h"
#include "game/v.h"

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
    // Every class with statics puts all of them back to their initial values.
    EXPECT_EQ(j2me::veyraGame().staticInitialisers,
              (Initialisers{&j2me::e::clinit, &j2me::l::clinit, &j2me::n::clinit, &j2me::q::clinit,
                            &j2me::r::clinit, &j2me::s::clinit, &j2me::v::clinit, &j2me::PortConfig::clinit,
                            &j2me::PortMenu::clinit}));
}

} // namespace

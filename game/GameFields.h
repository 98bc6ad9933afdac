#pragma once
// Every game class with its name, for the walks over the whole game state: the digest goes over
// the digested classes in digest order; a walk over every static adds the port's two classes.
//
//     j2me::forEachGameClass([&]<class X>(const char* name) { X::visitStatics(visitor); });
//
// calls the function for each class that declares statics of its own (see game/Fields.h).

#include "game/Fields.h"
#include "game/GameMIDletVEYRA.h"
#include "game/PortConfig.h"
#include "game/PortMenu.h"
#include "game/a.h"
#include "game/b.h"
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
#include "game/f.h"
#include "game/g.h"
#include "game/h.h"
#include "game/i.h"
#include "game/j.h"
#include "game/l.h"
#include "game/m.h"
#include "game/n.h"
#include "game/o.h"
#include "game/p.h"
#include "game/q.h"
#include "game/r.h"
#include "game/s.h"
#include "game/t.h"
#include "game/u.h"
#include "game/v.h"

namespace j2me {

namespace detail {

template <class X, class Function> void callForClass(Function& function, const char* name) {
    if constexpr (declaresStatics<X>()) {
        function.template operator()<X>(name);
    }
}

} // namespace detail

// The classes of the digest, in its order, that declare statics.
template <class Function> void forEachDigestedClass(Function&& function) {
    using detail::callForClass;
    callForClass<GameMIDletVEYRA>(function, "GameMIDletVEYRA");
    callForClass<a>(function, "a");
    callForClass<b>(function, "b");
    callForClass<c>(function, "c");
    callForClass<d>(function, "d");
    callForClass<e>(function, "e");
    callForClass<f>(function, "f");
    callForClass<g>(function, "g");
    callForClass<h>(function, "h");
    callForClass<i>(function, "i");
    callForClass<j>(function, "j");
    callForClass<l>(function, "l");
    callForClass<m>(function, "m");
    callForClass<n>(function, "n");
    callForClass<o>(function, "o");
    callForClass<p>(function, "p");
    callForClass<q>(function, "q");
    callForClass<r>(function, "r");
    callForClass<s>(function, "s");
    callForClass<t>(function, "t");
    callForClass<u>(function, "u");
    callForClass<v>(function, "v");
}

// Every class that declares statics: the digested ones, then the port's two.
template <class Function> void forEachGameClass(Function&& function) {
    forEachDigestedClass(function);
    detail::callForClass<PortConfig>(function, "PortConfig");
    detail::callForClass<PortMenu>(function, "PortMenu");
}

} // namespace j2me

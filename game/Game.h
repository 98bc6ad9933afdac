#pragma once
// The translated game as the runtime bridge sees it: its static initialisers in their fixed
// order, its MIDlet, its canvas class, its game thread, its screen state and its port settings.

#include "runtime/bridge/Bridge.h"

#include <type_traits>
#include <vector>

namespace j2me {

const GameBinding& veyraGame();

namespace detail {

template <class T> constexpr bool hasInitialiser() {
    return requires {
        T::clinit();
    };
}

// Whether T's initialiser is its own and not one it inherits from Other, a class of the list.
template <class T, class Other> constexpr bool notInheritedFrom() {
    if constexpr (std::is_same_v<T, Other> || !std::is_base_of_v<Other, T> || !hasInitialiser<Other>()) {
        return true;
    } else {
        return &T::clinit != &Other::clinit;
    }
}

template <class T, class... Classes> constexpr bool hasOwnInitialiser() {
    if constexpr (!hasInitialiser<T>()) {
        return false;
    } else {
        return (notInheritedFrom<T, Classes>() && ...);
    }
}

} // namespace detail

// The static initialisers of Classes in their order. A class without initialiser code of its own
// is skipped, even where it inherits one: that one belongs to its superclass, which runs it once,
// in its own place of the list.
template <class... Classes> std::vector<void (*)()> ownStaticInitialisers() {
    std::vector<void (*)()> list;
    auto add = [&list]<class T>() {
        if constexpr (detail::hasOwnInitialiser<T, Classes...>()) {
            list.push_back(&T::clinit);
        }
    };
    (add.template operator()<Classes>(), ...);
    return list;
}

} // namespace j2me

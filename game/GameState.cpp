/*
 * Gives the snapshot codec its two ways into the game's state. Each registered class gets a type
 * record whose functions make a blank object and run its fields through the codec, and
 * visitGameStatics does the same for the statics. Both walks use CodecFields, so instance fields
 * and statics pass through one codec.value call.
 */
#include "game/GameState.h"

#include "game/GameFields.h"
#include "runtime/state/Snapshot.h"

#include <type_traits>

namespace j2me {

namespace {

// A field visitor over the codec, for statics and instance fields alike.
struct CodecFields {
    StateCodec& codec;
    template <class T, class... Initial> void operator()(const FieldInfo&, T& value, Initial&&...) {
        codec.value(value);
    }
};

template <class X> Ref<Object> makeBlank() {
    // Chosen at compile time: a class that can be built from BlankObject is built that way, and
    // the others need a default constructor.
    if constexpr (std::is_constructible_v<X, BlankObject>) {
        return make<X>(blankObject);
    } else {
        return make<X>();
    }
}

template <class X> void registerGameType(std::string_view name) {
    ObjectType type;
    type.name = name;
    type.create = [](StateCodec&) {
        return makeBlank<X>();
    };
    // Writes nothing because create above takes nothing from the codec; the two have to stay
    // matched.
    type.writeCreation = [](StateCodec&, Object&) {
    };
    type.contents = [](StateCodec& codec, Object& object) {
        CodecFields fields{codec};
        // The cast is unchecked, so the object has to be an X, the class this record is registered
        // for.
        static_cast<X&>(object).visitFields(fields);
    };
    registerObjectType<X>(type);
}

} // namespace

void registerGameObjectTypes() {
    registerGameType<GameMIDletVEYRA>("game.GameMIDletVEYRA");
    registerGameType<a>("game.a");
    registerGameType<c>("game.c");
    registerGameType<d>("game.d");
    registerGameType<e>("game.e");
    registerGameType<g>("game.g");
    registerGameType<i>("game.i");
    registerGameType<j>("game.j");
    registerGameType<l>("game.l");
    registerGameType<m>("game.m");
    registerGameType<n>("game.n");
    registerGameType<o>("game.o");
    registerGameType<p>("game.p");
    registerGameType<t>("game.t");
    registerGameType<u>("game.u");
    registerGameType<v>("game.v");
    registerArrayType<Ref<a>>("game.a[]");
    registerArrayType<Ref<c>>("game.c[]");
    registerArrayType<Ref<d>>("game.d[]");
    registerArrayType<Ref<g>>("game.g[]");
    registerArrayType<Ref<h>>("game.h[]");
    registerArrayType<Ref<i>>("game.i[]");
    registerArrayType<Ref<j>>("game.j[]");
    registerArrayType<Ref<m>>("game.m[]");
    registerArrayType<Ref<o>>("game.o[]");
}

void visitGameStatics(StateCodec& codec) {
    CodecFields fields{codec};
    forEachGameClass([&]<class X>(const char*) { X::visitStatics(fields); });
}

void resumeGameRunnable(Ref<Object> runnable) {
    // A runnable that is not an s is ignored. The extra reference in held keeps the canvas alive
    // while its loop runs.
    if (auto* canvas = dynamic_cast<s*>(runnable.get())) {
        Ref<s> held = Ref<s>::retain(canvas);
        held->resumeMainLoop();
    }
}

} // namespace j2me

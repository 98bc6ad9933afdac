/*
 * Computes one hash over the game's state by visiting the digested classes twice: first the
 * statics' own values, then the objects held by statics flagged deep. Both passes feed the same
 * context, whose prefix names the class or field being added.
 */
#include "game/GameDigest.h"

#include "game/GameFields.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Digest.h"

#include <string_view>

namespace j2me {

namespace {

// The objects the deep statics of a class hold, each under "class.field.".
struct DigestDeepObjects {
    DigestContext& context;
    std::string_view className;
    template <class T, class Initial> void operator()(const FieldInfo& info, T& value, Initial&&) {
        // Tested at compile time, so the visitor also accepts numbers and other types without a
        // digest method. A null reference adds nothing; a deep field foo of class n gets the
        // prefix "n.foo.".
        if constexpr (requires { value->digest(context); }) {
            if (info.has(fieldDeep) && value) {
                context.prefix.assign(className).append(1, '.').append(info.name).append(1, '.');
                value->digest(context);
            }
        }
    }
};

// The game canvas is digested with class n's statics, under n's prefix.
void digestCurrentCanvas(DigestContext& context) {
    auto* canvas = dynamic_cast<s*>(currentGameCanvas());
    if (canvas != nullptr) {
        canvas->digest(context);
    }
}

} // namespace

uint64_t takeGameDigest(std::vector<std::string>* lines) {
    DigestContext context;
    context.lines = lines;
    forEachDigestedClass([&]<class X>(const char* name) {
        context.prefix.assign(name).append(1, '.');
        DigestFieldLines values{context};
        X::visitStatics(values);
        // Must run before the prefix moves on to the next class.
        if constexpr (std::is_same_v<X, n>) {
            digestCurrentCanvas(context);
        }
    });
    forEachDigestedClass([&]<class X>(const char* name) {
        DigestDeepObjects deep{context, name};
        X::visitStatics(deep);
        if constexpr (std::is_same_v<X, n>) {
            n::digestHitEffects(context);
        }
    });
    return context.hash;
}

} // namespace j2me

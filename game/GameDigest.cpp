#include "game/GameDigest.h"

#include "game/Fields.h"
#include "game/GameMIDletVEYRA.h"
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
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Digest.h"

#include <array>
#include <string_view>

namespace j2me {

namespace {

// One line per field: a static's visitor call carries its initial value, an instance field's not.
struct DigestLines {
    DigestContext& context;
    template <class T, class... Initial> void operator()(const FieldInfo& info, T& value, Initial&&...) {
        context.add(info.name, value);
    }
};

// The objects the deep statics of a class hold, each under "class.field.".
struct DigestDeepObjects {
    DigestContext& context;
    std::string_view className;
    template <class T, class Initial> void operator()(const FieldInfo& info, T& value, Initial&&) {
        if constexpr (requires { value->digest(context); }) {
            if (info.has(fieldDeep) && value) {
                context.prefix.assign(className).append(1, '.').append(info.name).append(1, '.');
                value->digest(context);
            }
        }
    }
};

struct ClassDigest {
    const char* name;
    void (*statics)(DigestContext&);
    void (*staticObjects)(DigestContext&, std::string_view name);
};

template <class X> constexpr ClassDigest classDigest(const char* name) {
    if constexpr (declaresStatics<X>()) {
        return {name,
                [](DigestContext& context) {
                    DigestLines lines{context};
                    X::visitStatics(lines);
                },
                [](DigestContext& context, std::string_view className) {
                    DigestDeepObjects deep{context, className};
                    X::visitStatics(deep);
                }};
    } else {
        return {name, [](DigestContext&) {},
                [](DigestContext&, std::string_view) {
                }};
    }
}

// Every game class in digest order; a class joins the digest with one line here.
constexpr std::array gameClasses{
    classDigest<GameMIDletVEYRA>("GameMIDletVEYRA"),
    classDigest<a>("a"),
    classDigest<b>("b"),
    classDigest<c>("c"),
    classDigest<d>("d"),
    classDigest<e>("e"),
    classDigest<f>("f"),
    classDigest<g>("g"),
    classDigest<h>("h"),
    classDigest<i>("i"),
    classDigest<j>("j"),
    classDigest<l>("l"),
    classDigest<m>("m"),
    classDigest<n>("n"),
    classDigest<o>("o"),
    classDigest<p>("p"),
    classDigest<q>("q"),
    classDigest<r>("r"),
    classDigest<s>("s"),
    classDigest<t>("t"),
    classDigest<u>("u"),
    classDigest<v>("v"),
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
    for (const ClassDigest& gameClass : gameClasses) {
        context.prefix = std::string(gameClass.name) + ".";
        gameClass.statics(context);
        if (std::string_view(gameClass.name) == "n") {
            digestCurrentCanvas(context);
        }
    }
    for (const ClassDigest& gameClass : gameClasses) {
        context.prefix.clear();
        gameClass.staticObjects(context, gameClass.name);
        if (std::string_view(gameClass.name) == "n") {
            n::digestHitEffects(context);
        }
    }
    return context.hash;
}

} // namespace j2me

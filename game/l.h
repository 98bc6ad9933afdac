#pragma once
// The game's sound manager: five numbered slots, each holding one player made from a sound entry
// of the resource packs, and at most one sound playing at a time.
//
// The Java fields `a_z` and `a_LPlayer` share their names with methods, so in C++ they carry a
// trailing underscore; their digest lines keep the Java names.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/media/Player.h"

#include <cstdint>

namespace j2me {

class s;

class l : public Object {
public:
    explicit l(Ref<s> owner);
    explicit l(BlankObject);
    ~l() override;

    // Virtual operations in slot order.
    virtual void a_v();
    virtual bool a_z();
    virtual void a(bool unused);
    virtual void a(int32_t slot, int32_t id, int32_t unused1, int32_t unused2);
    virtual void b(int32_t slot);
    virtual void a_v(int32_t slot);
    virtual void b();
    virtual void digest(DigestContext& d);

    static Ref<Player> a_LPlayer(int32_t id);

    // The content type of a sound entry with this type code.
    static Ref<String> contentType(int32_t typeCode);

#define VP_L_FIELDS(X)                                                                                       \
    X(Ref<s>, a_Ls, nullptr)                                                                                 \
    X(int32_t, a_i, 0)                                                                                       \
    X(bool, a_z_, false)                                                                                     \
    X(int32_t, b_i, -1)                                                                                      \
    X(Arr<int32_t>, a_Ai, nullptr)                                                                           \
    X(Arr<int32_t>, b_Ai, nullptr)                                                                           \
    X(int32_t, c, -1)                                                                                        \
    X(Arr<Ref<Player>>, a_ALPlayer, nullptr)                                                                 \
    X(Ref<Player>, a_LPlayer_, nullptr)
    VP_DECLARE_ROOT_FIELDS(VP_L_FIELDS)

#define VP_L_STATICS(X) X(int32_t, volume, 70, fieldKept)
    VP_DECLARE_STATICS(l, VP_L_STATICS)
};

} // namespace j2me

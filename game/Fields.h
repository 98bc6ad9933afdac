#pragma once
// The game's fields, each declared once. A class lists its statics in one table (class n one
// table per concern), in digest order, as X(type, name, Java initial value, flags); its instance
// fields in another, as X(type, name, initial value). From a table follow the C++ members, the
// reset of every static to its initial value (the class initialiser), the digest lines, the level
// release and a visitor that walks every field for reading and writing alike:
//
//     #define VP_Q_STATICS(X) X(Arr<int8_t>, cells, nullptr, fieldKept) X(int32_t, width, 0, fieldKept)
//     class q {
//         VP_DECLARE_STATICS(q, VP_Q_STATICS)
//     };
//     VP_DEFINE_STATICS(q) // in q.cpp
//
// A visitor is called as visitor(info, value, initial) for a static, where `initial` returns its
// initial value, and as visitor(info, value) for an instance field; `value` is the field itself
// with its C++ type (int8_t, int16_t, int32_t, int64_t, bool, Ref<...>, Arr<...>).

#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>
#include <string_view>
#include <type_traits>

namespace j2me {

// Makes an object of a game class with its fields at their initial values and nothing else run, for
// a snapshot to fill in: `X(blankObject)` for a class whose constructors do more.
struct BlankObject {};
inline constexpr BlankObject blankObject{};

// What the level release and the digest do with a static beyond its value line.
enum FieldFlags : uint8_t {
    fieldKept = 0,
    // The level release puts the field back to its initial value.
    fieldReleased = 1,
    // The level release clears the array's elements and keeps the array.
    fieldElementsReleased = 2,
    // The digest's second pass adds the held object's own fields under "class.name.".
    fieldDeep = 4,
};

struct FieldInfo {
    // The member's name; a trailing underscore (the member would hide a method of the same name)
    // is not part of the field's name in the digest.
    std::string_view name;
    uint8_t flags = fieldKept;

    constexpr FieldInfo(std::string_view member, uint8_t fieldFlags) : name(member), flags(fieldFlags) {
        if (name.size() > 1 && name.back() == '_') {
            name.remove_suffix(1);
        }
    }
    constexpr bool has(FieldFlags flag) const { return (flags & flag) != 0; }
};

// Primitive statics are plain members; statics holding references are Static wrappers, which are
// never destroyed.
template <class T> using StaticSlot = std::conditional_t<std::is_arithmetic_v<T>, T, Static<T>>;

template <class T> T& fieldValue(T& value) {
    return value;
}
template <class T> T& fieldValue(Static<T>& value) {
    return value.get();
}

// Whether T declares statics of its own (not only ones it inherits).
template <class T> constexpr bool declaresStatics() {
    if constexpr (requires { typename T::StaticsOwner; }) {
        return std::is_same_v<typename T::StaticsOwner, T>;
    } else {
        return false;
    }
}

template <class T> constexpr bool isArrayField() {
    if constexpr (requires { typename T::element_type; }) {
        return IsJArray<typename T::element_type>::value;
    } else {
        return false;
    }
}

// Every static of T back to its initial value.
struct ResetStatics {
    template <class T, class Initial> void operator()(const FieldInfo&, T& value, Initial initial) const {
        value = initial();
    }
};

// Every instance field back to zero or null: an object let go of at the game's stop drops what it
// holds, so that references among the game's objects cannot keep each other alive.
struct ClearFields {
    template <class T> void operator()(const FieldInfo&, T& value) const { value = T{}; }
};

// The level release: released statics back to their initial values, released arrays emptied.
struct ReleaseStatics {
    template <class T, class Initial>
    void operator()(const FieldInfo& info, T& value, Initial initial) const {
        if (info.has(fieldReleased)) {
            value = initial();
        }
        if constexpr (isArrayField<T>()) {
            if (info.has(fieldElementsReleased) && value) {
                for (auto& element : *value.get()) {
                    element = {};
                }
            }
        }
    }
};

// One digest line per field, under the context's prefix.
struct DigestFieldLines {
    DigestContext& context;
    template <class T, class... Initial> void operator()(const FieldInfo& info, T& value, Initial&&...) {
        context.add(info.name, value);
    }
};

// The digest lines of an object's instance fields, its superclasses' first.
template <class X> void digestFields(X& object, DigestContext& context) {
    DigestFieldLines lines{context};
    object.visitFields(lines);
}

} // namespace j2me

#define VP_STATIC_MEMBER(T, name, initial, flags) static inline ::j2me::StaticSlot<T> name;
#define VP_VISIT_STATIC(T, name, initial, flags)                                                             \
    visitor(::j2me::FieldInfo(#name, flags), ::j2me::fieldValue(name), []() -> T { return initial; });

// The statics of TABLE as members of Class, with visitStatics(visitor) and clinit(), which puts
// every static back to its initial value; the class's source defines clinit with
// VP_DEFINE_STATICS(Class), where the classes the initial values name are complete.
#define VP_DECLARE_STATICS(Class, TABLE)                                                                     \
    TABLE(VP_STATIC_MEMBER)                                                                                  \
    using StaticsOwner = Class;                                                                              \
    template <class Visitor> static void visitStatics(Visitor& visitor) {                                    \
        TABLE(VP_VISIT_STATIC)                                                                               \
    }                                                                                                        \
    static void clinit();

#define VP_DEFINE_STATICS(Class)                                                                             \
    void Class::clinit() {                                                                                   \
        ::j2me::ResetStatics reset;                                                                          \
        visitStatics(reset);                                                                                 \
    }

#define VP_FIELD_MEMBER(T, name, initial) T name{initial};
#define VP_VISIT_FIELD(T, name, initial) visitor(::j2me::FieldInfo(#name, ::j2me::fieldKept), name);

// The instance fields of TABLE as members, with visitFields(visitor), which visits Base's fields
// first (Base is the class's superclass, or a class with no fields of its own).
#define VP_DECLARE_FIELDS(Base, TABLE)                                                                       \
    TABLE(VP_FIELD_MEMBER)                                                                                   \
    template <class Visitor> void visitFields(Visitor& visitor) {                                            \
        Base::visitFields(visitor);                                                                          \
        TABLE(VP_VISIT_FIELD)                                                                                \
    }

// The instance fields of TABLE as members, with visitFields(visitor), for a class whose
// superclass has no fields.
#define VP_DECLARE_ROOT_FIELDS(TABLE)                                                                        \
    TABLE(VP_FIELD_MEMBER)                                                                                   \
    template <class Visitor> void visitFields(Visitor& visitor) {                                            \
        TABLE(VP_VISIT_FIELD)                                                                                \
    }

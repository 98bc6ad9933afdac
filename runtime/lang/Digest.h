#pragma once
// The state digest: the game's state reduced to one 64-bit FNV-style hash, optionally with one
// text line per contributed value ("prefix" + field name + "=" + value) so that two runs can be
// compared field by field. Each game class contributes its fields through these members.

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace j2me {

class DigestContext {
public:
    static constexpr uint64_t prime = 0x100000001b3ULL;
    static constexpr uint64_t seed = 0x14650fb0739d0383ULL;

    uint64_t hash = seed;
    std::vector<std::string>* lines = nullptr;
    std::string prefix;

    void add(std::string_view name, int32_t value) { addNumber(name, static_cast<uint64_t>(int64_t{value})); }
    void add(std::string_view name, int16_t value) { addNumber(name, static_cast<uint64_t>(int64_t{value})); }
    void add(std::string_view name, int8_t value) { addNumber(name, static_cast<uint64_t>(int64_t{value})); }
    void add(std::string_view name, int64_t value) { addNumber(name, static_cast<uint64_t>(value)); }
    void add(std::string_view name, bool value) { addNumber(name, value ? 1 : 0); }
    void add(std::string_view name, const Ref<String>& value) { addNumber(name, stringHash(value)); }

    // Any other object: only whether it is there.
    template <class T> void add(std::string_view name, const Ref<T>& value) {
        addNumber(name, value ? 1 : 0);
    }

    // Arrays of primitives: the array hash, then the elements when there are at most 4096.
    void add(std::string_view name, const Arr<int8_t>& value) { addPrimitiveArray(name, value); }
    void add(std::string_view name, const Arr<int16_t>& value) { addPrimitiveArray(name, value); }
    void add(std::string_view name, const Arr<int32_t>& value) { addPrimitiveArray(name, value); }
    void add(std::string_view name, const Arr<char16_t>& value) { addPrimitiveArray(name, value); }
    void add(std::string_view name, const Arr<bool>& value) { addPrimitiveArray(name, value); }
    // Arrays of references and arrays of arrays: the array hash only.
    template <class T> void add(std::string_view name, const Arr<Ref<T>>& value) {
        addNumber(name, arrayHash(value));
    }

    static uint64_t stringHash(const Ref<String>& value);
    template <class E> static uint64_t arrayHash(const Arr<E>& value);

private:
    static uint64_t mix(uint64_t h, uint64_t v) { return (h ^ v) * prime; }
    static uint64_t lengthStart(int32_t length) { return mix(static_cast<uint64_t>(int64_t{length}), seed); }

    template <class E> static uint64_t elementValue(const E& element) {
        if constexpr (std::is_same_v<E, bool>) {
            return element ? 1 : 0;
        } else if constexpr (std::is_same_v<E, char16_t>) {
            return element;
        } else if constexpr (std::is_integral_v<E>) {
            return static_cast<uint64_t>(int64_t{element});
        } else if constexpr (IsJArray<typename E::element_type>::value) {
            return arrayHash(element);
        } else {
            return element ? 1 : 0;
        }
    }

    void addNumber(std::string_view name, uint64_t value);
    template <class E> void addPrimitiveArray(std::string_view name, const Arr<E>& value);
    void appendLine(std::string_view name, const std::string& text);
};

template <class E> uint64_t DigestContext::arrayHash(const Arr<E>& value) {
    if (!value) {
        return 0;
    }
    // (length XOR S) * P, then each element folded in.
    uint64_t h = lengthStart(value->length);
    for (const E& element : *value.get()) {
        h = mix(h, elementValue(element));
    }
    return h;
}

template <class E> void DigestContext::addPrimitiveArray(std::string_view name, const Arr<E>& value) {
    uint64_t v = arrayHash(value);
    hash = mix(hash, v);
    if (lines == nullptr) {
        return;
    }
    std::string text = std::to_string(v);
    if (value && value->length <= 4096) {
        text += " [";
        bool first = true;
        for (const E& element : *value.get()) {
            if (!first) {
                text += ',';
            }
            first = false;
            text += std::to_string(static_cast<int64_t>(elementValue(element)));
        }
        text += ']';
    }
    appendLine(name, text);
}

} // namespace j2me

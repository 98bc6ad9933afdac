#pragma once
// Java text: String (immutable UTF-16), StringBuffer, Integer, and the conversions between Java
// text and 8-bit text.

#include "runtime/lang/Object.h"

#include <string>
#include <string_view>

namespace j2me {

class String final : public Object {
public:
    explicit String(std::u16string text) : text_(std::move(text)) {}

    int32_t hashCode() override;
    bool equals(Ref<Object> other) override;
    Ref<String> toString() override;

    // Java `new String(char[] value, int offset, int count)`.
    static Ref<String> fromChars(Arr<char16_t> value, int32_t offset, int32_t count);
    static Ref<String> valueOf(int32_t value);

    int32_t length() const { return static_cast<int32_t>(text_.size()); }
    char16_t charAt(int32_t index) const;
    int32_t indexOf(Ref<String> s) const;
    int32_t indexOf(Ref<String> s, int32_t from) const;
    int32_t lastIndexOf(char16_t c) const;
    int32_t lastIndexOf(char16_t c, int32_t from) const;
    Ref<String> substring(int32_t begin) const;
    Ref<String> substring(int32_t begin, int32_t end) const;
    Ref<String> toLowerCase() const;
    Ref<String> trim() const;

    // The text itself, for runtime code.
    const std::u16string& text() const { return text_; }

private:
    std::u16string text_;
};

class StringBuffer final : public Object {
public:
    StringBuffer() = default;
    Ref<String> toString() override;

    Ref<StringBuffer> append(Ref<String> s);
    Ref<StringBuffer> append(int32_t i);
    Ref<StringBuffer> append(char16_t c);
    void setLength(int32_t n);
    int32_t length() const { return static_cast<int32_t>(text_.size()); }

    const std::u16string& text() const { return text_; }

private:
    std::u16string text_;
};

// A string literal: every evaluation of the same text yields the same shared String, kept until
// the process exits. After the first evaluation this is one lookup and no allocation.
Ref<String> literal(std::u16string_view text);

// Java `a + b` on two strings; a null operand contributes "null".
Ref<String> concat(const Ref<String>& a, const Ref<String>& b);

// UTF-16 to UTF-8, unit by unit (surrogates are not combined); null gives "null".
std::string toUtf8(const Ref<String>& s);
std::string toUtf8(std::u16string_view text);
// One char per byte, bytes taken unsigned; no UTF-8 decoding.
Ref<String> fromBytes(std::string_view bytes);

class Integer {
public:
    static int32_t parseInt(Ref<String> s);
    static Ref<String> toString(int32_t value) { return String::valueOf(value); }
};

} // namespace j2me

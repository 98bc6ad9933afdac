/*
 * Implements Java strings over UTF-16 text, along with string buffers, literals, conversions and
 * integer parsing. String operations leave their text alone and build new objects through
 * newString, whereas StringBuffer changes its text in place and returns itself so that calls can
 * be chained. Bad indexes, ranges and numbers leave through the raisers of Exceptions.h. toUtf8
 * and fromBytes are not inverses: the first encodes UTF-8, the second makes one char from each
 * byte.
 */
#include "runtime/lang/String.h"

#include "runtime/lang/Exceptions.h"

#include <map>

namespace j2me {

namespace {

const std::u16string_view nullText = u"null";

std::u16string decimal(int32_t value) {
    // Digits of the magnitude computed unsigned, so the minimum value needs no special case.
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    char16_t digits[12];
    int count = 0;
    do {
        // Digits come out lowest first, so 305 is stored as 5, 0, 3 and read back in reverse
        // below. A 32-bit magnitude has at most ten digits, which fits the array.
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    std::u16string text;
    if (value < 0) {
        text.push_back(u'-');
    }
    while (count > 0) {
        text.push_back(digits[--count]);
    }
    return text;
}

Ref<String> newString(std::u16string text) {
    return make<String>(std::move(text));
}

} // namespace

int32_t String::hashCode() {
    uint32_t hash = 0;
    for (char16_t unit : text_) {
        // Java's string hash, kept unsigned so that overflow wraps: "Ab" gives 65 * 31 + 98 =
        // 2113.
        hash = hash * 31u + unit;
    }
    return static_cast<int32_t>(hash);
}

bool String::equals(Ref<Object> other) {
    // The cast yields null both for a null argument and for an object of another class, so either
    // compares unequal.
    auto* string = dynamic_cast<String*>(other.get());
    return string != nullptr && string->text_ == text_;
}

Ref<String> String::toString() {
    return Ref<String>::retain(this);
}

Ref<String> String::fromChars(Arr<char16_t> value, int32_t offset, int32_t count) {
    if (!value) {
        throwNullPointer();
    }
    // The sum is taken in 64 bits, since a large offset plus count could wrap in 32 bits and pass
    // the test.
    if (offset < 0 || count < 0 || int64_t{offset} + count > value->length) {
        throwArrayIndex(offset, value->length);
    }
    return newString(std::u16string(value->data() + offset, static_cast<std::size_t>(count)));
}

Ref<String> String::valueOf(int32_t value) {
    return newString(decimal(value));
}

char16_t String::charAt(int32_t index) const {
    if (index < 0 || index >= length()) {
        throwStringIndex(index);
    }
    return text_[static_cast<std::size_t>(index)];
}

int32_t String::indexOf(Ref<String> s) const {
    return indexOf(std::move(s), 0);
}

int32_t String::indexOf(Ref<String> s, int32_t from) const {
    // A null s raises NullPointerException here, through the arrow operator of Ref.
    const std::u16string& wanted = s->text_;
    if (from < 0) {
        from = 0;
    }
    if (from > length()) {
        // A start beyond the end can still match the empty string, which is reported at the end:
        // searching "abc" for it from 9 gives 3.
        return wanted.empty() ? length() : -1;
    }
    std::size_t found = text_.find(wanted, static_cast<std::size_t>(from));
    return found == std::u16string::npos ? -1 : static_cast<int32_t>(found);
}

int32_t String::lastIndexOf(char16_t c) const {
    // For an empty string this starts at -1, so the search loop does not run and the result is -1.
    return lastIndexOf(c, length() - 1);
}

int32_t String::lastIndexOf(char16_t c, int32_t from) const {
    if (from >= length()) {
        from = length() - 1;
    }
    for (int32_t i = from; i >= 0; --i) {
        if (text_[static_cast<std::size_t>(i)] == c) {
            return i;
        }
    }
    return -1;
}

Ref<String> String::substring(int32_t begin) const {
    if (begin < 0 || begin > length()) {
        throwStringIndex(begin);
    }
    return newString(text_.substr(static_cast<std::size_t>(begin)));
}

Ref<String> String::substring(int32_t begin, int32_t end) const {
    // Passing these tests means 0 <= begin <= end <= length, so the casts and the subtraction
    // below cannot go negative. Equal bounds give an empty string.
    if (begin < 0 || end > length() || begin > end) {
        throwStringIndex(begin);
    }
    return newString(text_.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin)));
}

Ref<String> String::toLowerCase() const {
    std::u16string lower = text_;
    for (char16_t& unit : lower) {
        bool upperAscii = unit >= u'A' && unit <= u'Z';
        // The gap leaves out 0x00D7, the multiplication sign, which has no lower case. In both
        // ranges the lower-case letter lies 32 higher, as 0x00C9 becomes 0x00E9; other characters
        // stay unchanged.
        bool upperLatin1 = (unit >= 0x00C0 && unit <= 0x00D6) || (unit >= 0x00D8 && unit <= 0x00DE);
        if (upperAscii || upperLatin1) {
            unit = static_cast<char16_t>(unit + 32);
        }
    }
    return newString(std::move(lower));
}

Ref<String> String::trim() const {
    std::size_t begin = 0;
    std::size_t end = text_.size();
    // Control characters count as blank too, being below the space. In an all-blank string begin
    // reaches end, the second loop does nothing and the result is empty.
    while (begin < end && text_[begin] <= u' ') {
        ++begin;
    }
    while (end > begin && text_[end - 1] <= u' ') {
        --end;
    }
    return newString(text_.substr(begin, end - begin));
}

Ref<String> StringBuffer::toString() {
    return newString(text_);
}

Ref<StringBuffer> StringBuffer::append(Ref<String> s) {
    if (s) {
        text_ += s->text();
    } else {
        text_ += nullText;
    }
    return Ref<StringBuffer>::retain(this);
}

Ref<StringBuffer> StringBuffer::append(int32_t i) {
    text_ += decimal(i);
    return Ref<StringBuffer>::retain(this);
}

Ref<StringBuffer> StringBuffer::append(char16_t c) {
    text_.push_back(c);
    return Ref<StringBuffer>::retain(this);
}

void StringBuffer::setLength(int32_t n) {
    // Growing pads with zero chars, and a negative length empties the buffer.
    text_.resize(n < 0 ? 0 : static_cast<std::size_t>(n), u'\0');
}

Ref<String> literal(std::u16string_view text) {
    // Never destroyed: literals stay valid through every exit-time destructor.
    static auto* table = new std::map<std::u16string, Ref<String>, std::less<>>();
    // Equal text yields the same object each time, so literals can be compared by reference as in
    // Java. The transparent comparator lets the view be looked up without first copying it into a
    // string.
    auto found = table->find(text);
    if (found != table->end()) {
        return found->second;
    }
    Ref<String> created = newString(std::u16string(text));
    table->emplace(std::u16string(text), created);
    return created;
}

Ref<String> concat(const Ref<String>& a, const Ref<String>& b) {
    std::u16string joined(a ? std::u16string_view(a->text()) : nullText);
    joined += b ? std::u16string_view(b->text()) : nullText;
    return newString(std::move(joined));
}

std::string toUtf8(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size());
    for (char16_t unit : text) {
        if (unit < 0x80) {
            bytes.push_back(static_cast<char>(unit));
        } else if (unit < 0x800) {
            // For 0x00E9 the top bits give 0xC3 and the low six bits 0xA9.
            bytes.push_back(static_cast<char>(0xC0 | (unit >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xE0 | (unit >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
        }
    }
    return bytes;
}

std::string toUtf8(const Ref<String>& s) {
    return s ? toUtf8(s->text()) : std::string("null");
}

Ref<String> fromBytes(std::string_view bytes) {
    std::u16string text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        // Going through unsigned char stops sign extension where char is signed: byte 0xE9 becomes
        // 0x00E9, not 0xFFE9.
        text.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    return newString(std::move(text));
}

int32_t Integer::parseInt(Ref<String> s) {
    if (!s || s->length() == 0) {
        throwNumberFormat("");
    }
    const std::u16string& text = s->text();
    std::size_t position = 0;
    bool negative = text[0] == u'-';
    if (negative) {
        position = 1;
        if (text.size() == 1) {
            throwNumberFormat("");
        }
    }
    int64_t value = 0;
    for (; position < text.size(); ++position) {
        char16_t unit = text[position];
        if (unit < u'0' || unit > u'9') {
            throwNumberFormat(toUtf8(s));
        }
        value = value * 10 + (unit - u'0');
        // Tested after each digit, so value cannot overflow 64 bits however long the text is. The
        // limit is one above the largest int because "-2147483648" needs that magnitude; without
        // the minus sign, the check after the loop rejects it.
        if (value > 2147483648LL) {
            throwNumberFormat(toUtf8(s));
        }
    }
    int64_t result = negative ? -value : value;
    if (result > 2147483647LL) {
        throwNumberFormat(toUtf8(s));
    }
    return static_cast<int32_t>(result);
}

} // namespace j2me

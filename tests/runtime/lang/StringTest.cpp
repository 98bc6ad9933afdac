/*
 * Checks the runtime's String, StringBuffer and Integer against Java's rules, with strings held as
 * UTF-16 units. Tables of cases pair inputs with the expected value or exception text, and
 * thrownText or describe turns a raised exception into that text. Conversion to UTF-8 serves
 * mainly to compare and print results. Where unpaired units or zero characters matter, the tests
 * compare the UTF-16 text itself.
 */
#include "runtime/lang/String.h"
#include "runtime/lang/Exceptions.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

using namespace j2me;

namespace {

using testsupport::thrownText;

// Builds a new String on each call, unlike literal, which hands out a shared one.
Ref<String> s(std::u16string_view text) {
    return make<String>(std::u16string(text));
}

TEST(Strings, HashCodesMatchTheJvm) {
    // Values printed by String.hashCode() on a JVM.
    struct Case {
        std::u16string_view text;
        int32_t hash;
    };
    // The hash is h = 31 * h + unit in wrapping int arithmetic. For abc: 97, then 97 * 31 + 98 =
    // 3105, then 3105 * 31 + 99 = 96354. Longer texts wrap and can turn negative.
    const Case cases[] = {
        {u"abc", 96354},
        {u"", 0},
        {u"Veyra+", -1735867374},
        {u"\u00e9t\u00e9", 227742},
        {u"The quick brown fox jumps over the lazy dog", -609428141},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(s(c.text)->hashCode(), c.hash) << toUtf8(c.text);
    }
}

TEST(Strings, LiteralsAreSharedWhileBuiltStringsAreOnlyEqual) {
    Ref<String> first = literal(u"hello");
    Ref<String> second = literal(u"hello");
    // Equal literals are one object, so Java code that compares literals with == behaves as it
    // does on a JVM.
    EXPECT_EQ(first.get(), second.get());
    Ref<String> built = concat(literal(u"hel"), literal(u"lo"));
    // concat creates a new object even though a literal with the same text exists.
    EXPECT_NE(built.get(), first.get());
    EXPECT_TRUE(built->equals(first));
    EXPECT_FALSE(built->equals(nullptr));
    EXPECT_FALSE(built->equals(make<Object>()));
    EXPECT_EQ(first->toString().get(), first.get());
}

TEST(Strings, IndexOfFollowsTheJavaRules) {
    struct Case {
        std::u16string_view haystack, needle;
        int32_t from; // -100 means the one-argument form
        int32_t expected;
    };
    // A negative start counts as 0 and one past the end as the length. So an empty needle from 99
    // is found at 5, and l from -7 is found at 2.
    const Case cases[] = {
        {u"hello", u"", -100, 0}, {u"hello", u"lo", -100, 3}, {u"hello", u"hello!", -100, -1},
        {u"hello", u"", 99, 5},   {u"hello", u"x", 99, -1},   {u"hello", u"l", -7, 2},
        {u"hello", u"l", 3, 3},   {u"hello", u"", 2, 2},      {u"hello", u"h", 1, -1},
        {u"hello", u"", 5, 5},    {u"", u"", 0, 0},
    };
    for (const Case& c : cases) {
        Ref<String> haystack = s(c.haystack);
        int32_t found =
            c.from == -100 ? haystack->indexOf(s(c.needle)) : haystack->indexOf(s(c.needle), c.from);
        EXPECT_EQ(found, c.expected) << toUtf8(c.haystack) << " / " << toUtf8(c.needle) << " from " << c.from;
    }
    EXPECT_EQ(thrownText([] { s(u"a")->indexOf(nullptr); }), "java.lang.NullPointerException");
}

TEST(Strings, LastIndexOfClampsItsStart) {
    Ref<String> text = s(u"abcabc");
    EXPECT_EQ(text->lastIndexOf(u'b'), 4);
    // The search runs backward from index 3, so it passes over the b at 4 and finds the one at 1.
    EXPECT_EQ(text->lastIndexOf(u'b', 3), 1);
    EXPECT_EQ(text->lastIndexOf(u'b', 99), 4);
    // A start below 0 leaves nothing to search and is not raised to 0.
    EXPECT_EQ(text->lastIndexOf(u'b', -1), -1);
    EXPECT_EQ(text->lastIndexOf(u'z'), -1);
}

TEST(Strings, SubstringAndCharAtRaiseWithTheOffendingIndex) {
    Ref<String> text = s(u"hello");
    // A start equal to the length is allowed and gives an empty string. One more, 6, raises.
    EXPECT_EQ(toUtf8(text->substring(5)), "");
    EXPECT_EQ(toUtf8(text->substring(1, 3)), "el");
    EXPECT_EQ(text->charAt(4), u'o');
    EXPECT_EQ(thrownText([&] { text->substring(2, 1); }), "java.lang.StringIndexOutOfBoundsException: 2");
    // The end 6 is what is out of range, but the message carries the start index, here 0.
    EXPECT_EQ(thrownText([&] { text->substring(0, 6); }), "java.lang.StringIndexOutOfBoundsException: 0");
    EXPECT_EQ(thrownText([&] { text->substring(6); }), "java.lang.StringIndexOutOfBoundsException: 6");
    EXPECT_EQ(thrownText([&] { text->substring(-1); }), "java.lang.StringIndexOutOfBoundsException: -1");
    EXPECT_EQ(thrownText([&] { text->charAt(5); }), "java.lang.StringIndexOutOfBoundsException: 5");
    EXPECT_EQ(thrownText([&] { text->charAt(-1); }), "java.lang.StringIndexOutOfBoundsException: -1");
}

TEST(Strings, ToLowerCaseChangesOnlyTheListedRanges) {
    // A to Z, U+00C0 to U+00D6 and U+00D8 to U+00DE move up by 32. The signs next to those ranges
    // stay as they are, and so do U+0100 and U+0391, although Unicode has lower case forms for
    // them.
    Ref<String> lower = s(u"AZaz@[\u00c0\u00d6\u00d7\u00d8\u00de\u00df\u0100\u0391")->toLowerCase();
    EXPECT_EQ(lower->text(), u"azaz@[\u00e0\u00f6\u00d7\u00f8\u00fe\u00df\u0100\u0391");
}

TEST(Strings, TrimDropsUnitsUpToSpace) {
    // Units up to U+0020 are cut from both ends, control characters included, while the space
    // between x and y is kept. The no-break space U+00A0 lies above that limit and stays.
    EXPECT_EQ(s(u"\u0001 \t x y \u0020\u001f")->trim()->text(), u"x y");
    EXPECT_EQ(s(u"   ")->trim()->text(), u"");
    EXPECT_EQ(s(u"\u00a0x")->trim()->text(), u"\u00a0x");
}

TEST(Strings, NullOperandsReadAsNull) {
    EXPECT_EQ(toUtf8(concat(nullptr, nullptr)), "nullnull");
    Ref<StringBuffer> buffer = make<StringBuffer>();
    // The overload decides the text: a null String appends the word null, an int its digits and a
    // char16_t the character.
    buffer->append(Ref<String>())->append(-5)->append(u'!');
    EXPECT_EQ(toUtf8(buffer->toString()), "null-5!");
    EXPECT_EQ(toUtf8(Ref<String>()), "null");
}

TEST(Strings, StringBufferSetLength) {
    Ref<StringBuffer> buffer = make<StringBuffer>();
    buffer->append(literal(u"abc"));
    buffer->setLength(5);
    // The length is passed explicitly because the two padding units are zeros, and a plain literal
    // would end at the first one.
    EXPECT_EQ(buffer->toString()->text(), std::u16string(u"abc\0\0", 5));
    buffer->setLength(1);
    EXPECT_EQ(buffer->toString()->text(), u"a");
    // A negative length empties the buffer and raises nothing.
    buffer->setLength(-3);
    EXPECT_EQ(buffer->length(), 0);
    // toString copies: later appends do not change an earlier result.
    Ref<String> before = buffer->toString();
    buffer->append(7);
    EXPECT_EQ(before->length(), 0);
}

TEST(Strings, NewStringFromCharsChecksItsRange) {
    Arr<char16_t> chars = newArray<char16_t>(4);
    chars[0] = u'a';
    chars[1] = u'b';
    chars[2] = u'c';
    EXPECT_EQ(String::fromChars(chars, 1, 2)->text(), u"bc");
    // Offset 3 plus count 2 passes the length 4, and the message reports the offset.
    EXPECT_EQ(thrownText([&] { String::fromChars(chars, 3, 2); }),
              "java.lang.ArrayIndexOutOfBoundsException: 3 (length 4)");
    // The offset is checked even when no characters are asked for, and so is the null array below.
    EXPECT_EQ(thrownText([&] { String::fromChars(chars, -1, 0); }),
              "java.lang.ArrayIndexOutOfBoundsException: -1 (length 4)");
    EXPECT_EQ(thrownText([&] { String::fromChars(nullptr, 0, 0); }), "java.lang.NullPointerException");
}

TEST(Conversions, Utf8EncodesUnitByUnitAndFromBytesTakesBytesUnsigned) {
    // Covers the one-, two- and three-byte forms in turn.
    EXPECT_EQ(toUtf8(u"A\u00e9\u20ac"), "A\xC3\xA9\xE2\x82\xAC");
    // A surrogate pair is encoded as two three-byte sequences, not one four-byte one.
    EXPECT_EQ(toUtf8(u"\xD83D\xDE00"), "\xED\xA0\xBD\xED\xB8\x80");
    // Each byte becomes the char of the same value and is not decoded as UTF-8, so two bytes give
    // two chars.
    EXPECT_EQ(fromBytes("\xC3\xA9")->text(), u"\u00c3\u00a9");
    EXPECT_EQ(fromBytes(std::string("\0\xff", 2))->text(), std::u16string(u"\u0000\u00ff", 2));
}

TEST(Integers, ToStringCoversTheWholeRange) {
    EXPECT_EQ(toUtf8(String::valueOf(0)), "0");
    // Written as a subtraction because 2147483648 does not fit an int. Its negation does not fit
    // either, so a conversion that simply drops the sign would overflow.
    EXPECT_EQ(toUtf8(Integer::toString(-2147483647 - 1)), "-2147483648");
    EXPECT_EQ(toUtf8(String::valueOf(2147483647)), "2147483647");
    EXPECT_EQ(toUtf8(String::valueOf(-42)), "-42");
}

TEST(Integers, ParseIntAcceptsAndRejectsLikeCldc) {
    struct Case {
        const char* text;    // null for a null String
        const char* outcome; // the value, or the exception's toString()
    };
    // The range is not symmetric: -2147483648 parses and 2147483648 does not. A plus sign, spaces
    // and a hex prefix are refused, and the message repeats the rejected text. Null, an empty
    // string and a lone minus give no message at all.
    const Case cases[] = {
        {"0", "0"},
        {"-0", "0"},
        {"007", "7"},
        {"2147483647", "2147483647"},
        {"-2147483648", "-2147483648"},
        {"2147483648", "java.lang.NumberFormatException: 2147483648"},
        {"-2147483649", "java.lang.NumberFormatException: -2147483649"},
        {"99999999999999999999", "java.lang.NumberFormatException: 99999999999999999999"},
        {"+5", "java.lang.NumberFormatException: +5"},
        {" 5", "java.lang.NumberFormatException:  5"},
        {"5 ", "java.lang.NumberFormatException: 5 "},
        {"0x10", "java.lang.NumberFormatException: 0x10"},
        {"-", "java.lang.NumberFormatException"},
        {"", "java.lang.NumberFormatException"},
        {nullptr, "java.lang.NumberFormatException"},
    };
    for (const Case& c : cases) {
        Ref<String> text = c.text ? fromBytes(c.text) : nullptr;
        // Holds either the parsed value or the exception text, so one comparison serves both kinds
        // of case.
        std::string outcome;
        try {
            outcome = std::to_string(Integer::parseInt(text));
        } catch (JavaThrow& thrown) {
            outcome = describe(thrown);
        }
        EXPECT_EQ(outcome, c.outcome) << (c.text ? c.text : "null");
    }
}

} // namespace

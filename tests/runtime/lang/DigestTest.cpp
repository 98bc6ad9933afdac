/*
 * Feeds named values into a DigestContext and compares its 64-bit hash with one built by hand from
 * the step hash = (hash ^ value) * P, starting at S. Numbers enter that step directly, while
 * strings and arrays are first reduced to a hash of their own that takes the length ahead of the
 * contents. When lines points at a vector, an add also appends a readable "name=value" entry
 * there, which the tests read beside the hash.
 */
#include "runtime/lang/Digest.h"

#include <gtest/gtest.h>

using namespace j2me;

namespace {

constexpr uint64_t P = DigestContext::prime;
constexpr uint64_t S = DigestContext::seed;

TEST(Digest, NumbersAreSignExtendedAndListed) {
    std::vector<std::string> lines;
    DigestContext digest;
    digest.lines = &lines;
    digest.prefix = "n.";
    // Widening copies the sign bit, so -1 becomes 64 one bits and is printed as the unsigned
    // 18446744073709551615.
    digest.add("a", int32_t{-1});
    digest.add("b", int8_t{-2});
    digest.add("c", true);
    digest.add("d", int64_t{5});
    uint64_t expected = S;
    for (uint64_t v : std::initializer_list<uint64_t>{~0ULL, static_cast<uint64_t>(-2LL), 1, 5}) {
        expected = (expected ^ v) * P;
    }
    EXPECT_EQ(digest.hash, expected);
    EXPECT_EQ(lines, (std::vector<std::string>{"n.a=18446744073709551615", "n.b=18446744073709551614",
                                               "n.c=1", "n.d=5"}));
}

TEST(Digest, NullAndEmptyStringsDiffer) {
    EXPECT_EQ(DigestContext::stringHash(nullptr), 0u);
    // The length 0 still goes through one step, which keeps an empty string apart from null's
    // plain 0.
    EXPECT_EQ(DigestContext::stringHash(literal(u"")), (0 ^ S) * P);
    EXPECT_EQ(DigestContext::stringHash(literal(u"A")), (((1 ^ S) * P) ^ 65) * P);
}

TEST(Digest, ArraysListTheirElementsUpTo4096) {
    std::vector<std::string> lines;
    DigestContext digest;
    digest.lines = &lines;
    Arr<int8_t> small = newArray<int8_t>(3);
    small[0] = 1;
    small[1] = -2;
    small[2] = 3;
    digest.add("small", small);
    // At 5000 elements the array is past the listing limit, so its line holds the hash with no
    // space or bracket after it.
    digest.add("big", newArray<int8_t>(5000));
    digest.add("none", Arr<int32_t>());
    Arr<char16_t> chars = newArray<char16_t>(1);
    // char16_t is unsigned, so this unit is listed as 65535 and not as -1.
    chars[0] = u'\uffff';
    digest.add("chars", chars);
    // Length 3 first, then the elements 1, -2 and 3, with -2 sign-extended as a plain number would
    // be.
    uint64_t smallHash = (((((((3 ^ S) * P) ^ 1) * P) ^ static_cast<uint64_t>(-2LL)) * P) ^ 3) * P;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "small=" + std::to_string(smallHash) + " [1,-2,3]");
    EXPECT_EQ(lines[1].find(' '), std::string::npos);
    EXPECT_EQ(lines[2], "none=0");
    EXPECT_EQ(lines[3].substr(lines[3].find(' ')), " [65535]");
}

struct Thing : Object {};

TEST(Digest, ReferencesCountOnlyAsPresentAndRowsByTheirOwnHash) {
    Arr<Arr<int32_t>> rows = newArray<Arr<int32_t>>(2);
    rows[1] = newArray<int32_t>(1);
    // A one-element row holding 0: the length 1 is mixed in, then the element.
    uint64_t rowHash = (((1 ^ S) * P) ^ 0) * P;
    // rows[0] was left null and counts as 0, while rows[1] contributes its whole hash.
    EXPECT_EQ(DigestContext::arrayHash(rows), (((((2 ^ S) * P) ^ 0) * P) ^ rowHash) * P);

    Arr<Ref<Thing>> things = newArray<Ref<Thing>>(2);
    things[0] = make<Thing>();
    // A present object counts as 1 and a null one as 0, so the result does not depend on
    // addresses.
    EXPECT_EQ(DigestContext::arrayHash(things), (((((2 ^ S) * P) ^ 1) * P) ^ 0) * P);

    std::vector<std::string> lines;
    DigestContext digest;
    digest.lines = &lines;
    digest.add("thing", Ref<Thing>(make<Thing>()));
    digest.add("rows", rows);
    EXPECT_EQ(lines[0], "thing=1");
    EXPECT_EQ(lines[1].find('['), std::string::npos);
}

TEST(Digest, TheSameStateGivesTheSameHashWithAndWithoutLines) {
    auto take = [](std::vector<std::string>* lines) {
        DigestContext digest;
        digest.lines = lines;
        digest.add("x", int32_t{42});
        digest.add("s", literal(u"text"));
        return digest.hash;
    };
    std::vector<std::string> lines;
    EXPECT_EQ(take(nullptr), take(&lines));
    EXPECT_EQ(take(nullptr), take(nullptr));
}

} // namespace

// The field tables: every declared static reaches the digest and goes back to its declared initial
// value through the class initialisers the game gives the runtime. The cases walk the tables
// themselves, so a field added to a table is checked without a line here.
#include "game/Game.h"
#include "game/GameDigest.h"
#include "game/GameFields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/String.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

using j2me::Arr;
using j2me::FieldInfo;
using j2me::Ref;

// The statics are shared by the whole test program, so each test that reads them starts here,
// whatever ran before it.
void runInitialisers() {
    for (void (*initialise)() : j2me::veyraGame().staticInitialisers) {
        initialise();
    }
}

// Gives `value` another value the digest tells apart; false for references to objects the test
// cannot make (the digest shows only whether they are there).
template <class T> bool scramble(T& value) {
    // bool comes before the integers because it counts as an integral type too, and true plus 7
    // converts back to true.
    if constexpr (std::is_same_v<T, bool>) {
        value = !value;
    } else if constexpr (std::is_integral_v<T>) {
        // Narrow types wrap round to a different value: an int8_t of 125 becomes -124.
        value = static_cast<T>(value + 7);
    } else if constexpr (std::is_same_v<T, Ref<j2me::String>>) {
        // The new string differs in length from the old: a one-character string becomes "ab", and
        // null or another length becomes "z".
        value = j2me::literal(value && value->length() == 1 ? u"ab" : u"z");
    } else if constexpr (j2me::isArrayField<T>()) {
        using Element = typename T::element_type::value_type;
        // A new array replaces the old one instead of changing it, so a copy of the reference kept
        // by the caller still holds the original contents. Its length differs as well: null
        // becomes 1, and 4 becomes 5.
        value = j2me::newArray<Element>(value ? value->length + 1 : 1);
    } else {
        return false;
    }
    return true;
}

template <class T> bool sameValue(const T& left, const T& right) {
    if constexpr (std::is_arithmetic_v<T>) {
        return left == right;
    } else if constexpr (std::is_same_v<T, Ref<j2me::String>>) {
        // Null equals only null; otherwise the characters are compared, not the references.
        return !left ? !right : right && left->equals(right);
    } else if constexpr (j2me::isArrayField<T>()) {
        if (!left || !right) {
            return !left && !right;
        }
        if (left->length != right->length) {
            return false;
        }
        for (int32_t k = 0; k < left->length; ++k) {
            // The recursion compares nested arrays by content too, so arrays made separately can
            // still be equal.
            if (!sameValue(left[k], right[k])) {
                return false;
            }
        }
        return true;
    } else {
        // For other objects only presence is compared, as their contents are not looked at.
        return static_cast<bool>(left) == static_cast<bool>(right);
    }
}

std::string qualified(const char* className, const FieldInfo& info) {
    return std::string(className) + "." + std::string(info.name);
}

TEST(FieldTables, EveryDigestedStaticChangesTheDigestOnItsOwnLine) {
    runInitialisers();
    std::vector<std::string> before;
    const uint64_t initial = j2me::takeGameDigest(&before);
    int checked = 0;
    j2me::forEachDigestedClass([&]<class X>(const char* className) {
        auto check = [&]<class T, class Initial>(const FieldInfo& info, T& value, Initial) {
            const std::string name = qualified(className, info);
            T kept = value;
            if (!scramble(value)) {
                // A field that cannot be given another value must at least have a line that begins
                // with its qualified name and "=".
                bool listed = false;
                for (const std::string& line : before) {
                    listed = listed || line.rfind(name + "=", 0) == 0;
                }
                EXPECT_TRUE(listed) << name << " has no digest line";
                return;
            }
            std::vector<std::string> after;
            EXPECT_NE(j2me::takeGameDigest(&after), initial) << name << " does not reach the digest";
            ASSERT_EQ(after.size(), before.size()) << name;
            int changed = 0;
            // Exactly one line may differ, and it must be the field's own. That catches a field
            // missing from the digest as well as one written under another field's name.
            for (std::size_t k = 0; k < after.size(); ++k) {
                if (after[k] != before[k]) {
                    ++changed;
                    EXPECT_EQ(after[k].rfind(name + "=", 0), 0u) << name << " changed " << after[k];
                }
            }
            EXPECT_EQ(changed, 1) << name;
            // Put back before the next field is visited, so that each digest differs from the
            // first by one field.
            value = kept;
            ++checked;
        };
        X::visitStatics(check);
    });
    // Equal again only if each field got its old value back.
    EXPECT_EQ(j2me::takeGameDigest(nullptr), initial);
    // A lower bound, so that the test cannot pass because the walk visited few fields or none.
    EXPECT_GT(checked, 250);
}

TEST(FieldTables, TheClassInitialisersPutEveryStaticBackToItsInitialValue) {
    runInitialisers();
    auto scrambleAll = [&]<class T, class Initial>(const FieldInfo&, T& value, Initial) {
        scramble(value);
    };
    // Statics of all the classes are changed before the initialisers run again, so a value that is
    // right afterwards was set by them and not left over from the first run.
    j2me::forEachGameClass([&]<class X>(const char*) { X::visitStatics(scrambleAll); });
    runInitialisers();
    int checked = 0;
    j2me::forEachGameClass([&]<class X>(const char* className) {
        auto check = [&]<class T, class Initial>(const FieldInfo& info, T& value, Initial initial) {
            // The initial value comes from a callable and is converted to the field's type before
            // the comparison.
            EXPECT_TRUE(sameValue(value, static_cast<T>(initial()))) << qualified(className, info);
            ++checked;
        };
        X::visitStatics(check);
    });
    EXPECT_GT(checked, 300);
}

// The Java initial values the game's code relies on, as its first screens read them.
TEST(FieldTables, InitialValuesAreTheJavaOnes) {
    // The numbers below are written out by hand, so they also catch a wrong initial value in the
    // tables, which the test above takes as its expected result.
    runInitialisers();
    EXPECT_EQ(j2me::n::loadingText, 19);
    EXPECT_EQ(j2me::n::dt, 20);
    EXPECT_EQ(j2me::n::runningRegion, -1);
    EXPECT_TRUE(j2me::n::cameraFollow);
    EXPECT_EQ(j2me::n::kindSets->length, 11);
    EXPECT_EQ(j2me::n::screen, 0);
    EXPECT_EQ(j2me::l::volume, 70);
    EXPECT_EQ(j2me::r::currentPack, -1);
    EXPECT_EQ(j2me::s::keySlots[1], -1);
    EXPECT_EQ(j2me::PortConfig::portWidth, 800);
    EXPECT_EQ(j2me::PortMenu::pageNames->length, 4);
}

// Every instance field of an object type gives one digest line of its own, superclasses first.
template <class X> void expectEveryFieldOnItsOwnLine(const char* type) {
    Ref<X> object = j2me::make<X>();
    // Digests this one object with a new context each time, so the lines hold nothing from an
    // earlier call.
    auto linesOf = [&] {
        std::vector<std::string> lines;
        j2me::DigestContext context;
        context.lines = &lines;
        object->digest(context);
        return lines;
    };
    const std::vector<std::string> before = linesOf();
    std::size_t index = 0;
    auto check = [&]<class T>(const FieldInfo& info, T& value) {
        const std::string name(info.name);
        ASSERT_LT(index, before.size()) << type << "." << name << " has no digest line";
        EXPECT_EQ(before[index].rfind(name + "=", 0), 0u) << type << "." << name << " is not line " << index;
        T kept = value;
        if (scramble(value)) {
            const std::vector<std::string> after = linesOf();
            ASSERT_EQ(after.size(), before.size()) << type << "." << name;
            for (std::size_t k = 0; k < after.size(); ++k) {
                // Works both ways: the field's own line has to change and the others have to stay
                // as they were.
                EXPECT_EQ(after[k] != before[k], k == index) << type << "." << name << " and " << after[k];
            }
        }
        value = kept;
        // Advances for fields that cannot be changed too. For those only the name and the position
        // of the line are checked.
        ++index;
    };
    object->visitFields(check);
    // Lines left over after the last field would be digested without being in the table.
    EXPECT_EQ(index, before.size()) << type << " digests more than its fields";
}

TEST(FieldTables, EveryInstanceFieldChangesItsObjectsDigestOnItsOwnLine) {
    // The object types are listed by hand: a new field is picked up by itself, but a new type
    // needs a line here.
    expectEveryFieldOnItsOwnLine<j2me::a>("a");
    expectEveryFieldOnItsOwnLine<j2me::c>("c");
    expectEveryFieldOnItsOwnLine<j2me::e>("e");
    expectEveryFieldOnItsOwnLine<j2me::o>("o");
    expectEveryFieldOnItsOwnLine<j2me::u>("u");
    expectEveryFieldOnItsOwnLine<j2me::v>("v");
}

} // namespace

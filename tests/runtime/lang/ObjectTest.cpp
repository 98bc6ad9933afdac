/*
 * Tests the runtime's Java-like object layer: reference counting, arrays, casts, int arithmetic,
 * array copies, static fields and resource lookup. Ownership is checked with Tracked, which counts
 * live instances in an int of the test, together with referenceCount, so an early release and a
 * leak both show up as wrong numbers. Failures are checked with thrownText, which turns what a
 * lambda raises into a class name and message to compare. The resource tests depend on
 * process-wide state, resourceTable and dataDir, which their fixture sets again before each test.
 */
#include "runtime/io/Resources.h"
#include "runtime/lang/Class.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Streams.h"
#include "runtime/lang/System.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace j2me;

namespace {

using testsupport::thrownText;

// Counts live instances so tests can see exactly when objects are freed.
struct Tracked : Object {
    // The counter belongs to the test and must outlive the object, because the destructor writes
    // through this pointer. The tests therefore declare it before the references.
    explicit Tracked(int* liveCount) : live(liveCount) { ++*live; }
    ~Tracked() override { --*live; }
    int* live;
    // Typed as Object, so going on from a linked node to its own next takes a cast<Tracked>.
    Ref<Object> next;
};

struct Base : Object {};
struct Derived : Base {};

TEST(References, ReleasingTheLastReferenceFreesTheGraphItOwns) {
    int live = 0;
    {
        Ref<Tracked> head = make<Tracked>(&live);
        // Builds a chain of three in which each node is owned only by the one before it.
        head->next = make<Tracked>(&live);
        cast<Tracked>(head->next)->next = make<Tracked>(&live);
        EXPECT_EQ(live, 3);
        Ref<Object> keepTail = cast<Tracked>(head->next)->next;
        // Frees the head, whose next frees the middle node, whose next lowers the tail's count
        // from 2 to 1. So live falls from 3 to 1 in one assignment.
        head = nullptr;
        EXPECT_EQ(live, 1); // only the tail, still held here
    }
    EXPECT_EQ(live, 0);
}

TEST(References, SelfAssignmentAndAssignmentFromAnOwnedFieldAreSafe) {
    int live = 0;
    Ref<Tracked> a = make<Tracked>(&live);
    // A second name for the same variable, so the assignment below has one Ref as both source and
    // target. Releasing the old target before taking the new one would free the object here, as
    // its count is 1.
    Ref<Tracked>& same = a;
    a = same;
    EXPECT_EQ(a->referenceCount(), 1);
    a->next = make<Tracked>(&live);
    // The new target is taken before the old one (which owns it) is released.
    a = cast<Tracked>(a->next);
    // The first object is gone, and with it its next, so a is the second object's only holder.
    EXPECT_EQ(live, 1);
    EXPECT_EQ(a->referenceCount(), 1);
}

// Every form of assigning a reference to itself keeps the count it holds: by copy and by move, on
// an array reference and through a static field.
TEST(References, AssigningAReferenceToItselfKeepsItsCountInEveryForm) {
    int live = 0;
    Ref<Tracked> a = make<Tracked>(&live);
    // A second holder that stays untouched: it keeps the object alive and lets the count be read
    // even if a were to lose its reference.
    Ref<Tracked> other = a;
    Ref<Tracked>& same = a;
    a = same;
    EXPECT_EQ(other->referenceCount(), 2);
    // A move that emptied its source after storing into the target would leave a null here and the
    // count at 1.
    a = std::move(same);
    EXPECT_EQ(a, other);
    EXPECT_EQ(other->referenceCount(), 2);

    Arr<int32_t> array = newArray<int32_t>(3);
    Arr<int32_t> alsoArray = array;
    Arr<int32_t>& sameArray = array;
    array = std::move(sameArray);
    EXPECT_EQ(array, alsoArray);
    EXPECT_EQ(alsoArray->referenceCount(), 2);

    Static<Ref<Tracked>> field;
    field = a;
    // get() gives the held Ref itself, so this too moves a reference onto itself.
    field = std::move(field.get());
    EXPECT_EQ(field.get(), other);
    // The three holders are a, other and field. Clearing them one by one below must bring live to
    // 0, which shows that no self-assignment left a count behind.
    EXPECT_EQ(other->referenceCount(), 3);
    field = nullptr;
    a = nullptr;
    other = nullptr;
    EXPECT_EQ(live, 0);
}

TEST(References, NullDereferenceRaisesNullPointerException) {
    Ref<Tracked> none;
    // thrownText gives only the class name when the exception has no message; otherwise a colon
    // and the message follow it.
    EXPECT_EQ(thrownText([&] { none->next = nullptr; }), "java.lang.NullPointerException");
    Arr<int32_t> noArray;
    // A null array is reported as null, before any question of whether index 0 is in range.
    EXPECT_EQ(thrownText([&] { (void)noArray[0]; }), "java.lang.NullPointerException");
    EXPECT_EQ(thrownText([&] { (void)noArray->length; }), "java.lang.NullPointerException");
}

TEST(Arrays, NewArraysAreZeroFilledAndRefArraysReleaseTheirElements) {
    Arr<int32_t> ints = newArray<int32_t>(4);
    for (int32_t value : *ints.get()) {
        EXPECT_EQ(value, 0);
    }
    int live = 0;
    Ref<Tracked> shared = make<Tracked>(&live);
    {
        Arr<Ref<Tracked>> first = newArray<Ref<Tracked>>(3);
        Arr<Ref<Tracked>> second = newArray<Ref<Tracked>>(1);
        EXPECT_FALSE(first[0]);
        first[0] = make<Tracked>(&live);
        first[1] = shared;
        second[0] = shared;
        EXPECT_EQ(live, 2);
        // Releases the array's elements too: the object held only by first[0] dies, and shared
        // drops from 3 holders to 2, the local variable and second[0].
        first = nullptr;
        EXPECT_EQ(live, 1);
        EXPECT_EQ(shared->referenceCount(), 2);
    }
    EXPECT_EQ(shared->referenceCount(), 1);
}

TEST(Arrays, IndexChecksCompareUnsignedAndReportIndexAndLength) {
    struct Case {
        int32_t length;
        int32_t index;
        const char* expected;
    };
    // The failing indexes are the first one past the end, in an empty and in a filled array, and
    // two negative ones, which the message must print signed. Index 4 of 5 is the last valid one.
    const Case cases[] = {
        {0, 0, "java.lang.ArrayIndexOutOfBoundsException: 0 (length 0)"},
        {5, 5, "java.lang.ArrayIndexOutOfBoundsException: 5 (length 5)"},
        {5, -1, "java.lang.ArrayIndexOutOfBoundsException: -1 (length 5)"},
        {5, INT32_MIN, "java.lang.ArrayIndexOutOfBoundsException: -2147483648 (length 5)"},
        {5, 4, testsupport::nothingThrown},
    };
    for (const Case& c : cases) {
        Arr<int8_t> array = newArray<int8_t>(c.length);
        EXPECT_EQ(thrownText([&] { array[c.index] = 1; }), c.expected) << c.length << " " << c.index;
    }
}

TEST(Arrays, NegativeSizeRaisesBeforeAllocating) {
    EXPECT_EQ(thrownText([] { newArray<int32_t>(-1); }), "java.lang.NegativeArraySizeException");
    // Length 0 is valid, and the elements may themselves be array references.
    EXPECT_EQ(newArray<Arr<int32_t>>(0)->length, 0);
}

TEST(Casts, NullPassesAndWrongClassesRaise) {
    Ref<Object> none;
    // As in Java, a null reference casts to any class and gives null, but is an instance of none.
    EXPECT_FALSE(cast<Derived>(none));
    EXPECT_FALSE(instanceOf<Derived>(none));
    Ref<Object> base = make<Base>();
    Ref<Object> derived = make<Derived>();
    EXPECT_TRUE(instanceOf<Base>(derived));
    EXPECT_FALSE(instanceOf<Derived>(base));
    // A cast gives the same object under another type; it makes no copy.
    EXPECT_EQ(cast<Base>(derived).get(), derived.get());
    EXPECT_EQ(thrownText([&] { cast<Derived>(base); }), "java.lang.ClassCastException");
    // Array classes take part in the same run-time check as ordinary ones.
    EXPECT_EQ(thrownText([&] { cast<JArray<int32_t>>(base); }), "java.lang.ClassCastException");
}

TEST(IntArithmetic, DivisionRemainderAndShiftsFollowJava) {
    // Expected values printed by a JVM.
    EXPECT_EQ(idiv(INT32_MIN, -1), INT32_MIN);
    // The quotient 2147483648 does not fit an int32_t, so plain C++ leaves both / and % undefined
    // for these operands. Java defines the results.
    EXPECT_EQ(irem(INT32_MIN, -1), 0);
    // Division rounds toward zero and the remainder takes the sign of the dividend: -7 = 2 * -3 -
    // 1, and 7 = -2 * -3 + 1.
    EXPECT_EQ(idiv(-7, 2), -3);
    EXPECT_EQ(irem(-7, 2), -1);
    EXPECT_EQ(irem(7, -2), 1);
    // Only the low five bits of a shift count are used, so 33 shifts by 1.
    EXPECT_EQ(ishl(1, 33), 2);
    EXPECT_EQ(ishr(-8, 33), -4);
    EXPECT_EQ(iushr(-8, 28), 15);
    // -8 is 0xFFFFFFF8; shifted right by one with a zero coming in, it is 0x7FFFFFFC.
    EXPECT_EQ(iushr(-8, 33), 2147483644);
    EXPECT_EQ(iadd(INT32_MAX, 1), INT32_MIN);
    // The product 2147488281 wraps by 4294967296. Signed overflow is undefined in C++, so these
    // helpers cannot be replaced by the bare operators.
    EXPECT_EQ(imul(46341, 46341), -2147479015);
    EXPECT_EQ(ineg(INT32_MIN), INT32_MIN);
    EXPECT_EQ(thrownText([] { idiv(1, 0); }), "java.lang.ArithmeticException: / by zero");
    EXPECT_EQ(thrownText([] { irem(1, 0); }), "java.lang.ArithmeticException: / by zero");
}

std::vector<int32_t> values(const Arr<int32_t>& array) {
    return {array->begin(), array->end()};
}

// Each element holds its own index, so after a copy a value tells which position it came from.
Arr<int32_t> sequence(int32_t length) {
    Arr<int32_t> array = newArray<int32_t>(length);
    for (int32_t i = 0; i < length; ++i) {
        array[i] = i;
    }
    return array;
}

TEST(ArrayCopy, OverlappingRangesCopyAsThroughATemporary) {
    Arr<int32_t> up = sequence(6);
    // Copying upward in place would read elements already overwritten and give 0, 1, 0, 1, 0, 1.
    System::arraycopy(up, 0, up, 2, 4);
    EXPECT_EQ(values(up), (std::vector<int32_t>{0, 1, 0, 1, 2, 3}));
    Arr<int32_t> down = sequence(6);
    // The opposite overlap: copying from the last element down would give 4, 5, 4, 5, 4, 5.
    System::arraycopy(down, 2, down, 0, 4);
    EXPECT_EQ(values(down), (std::vector<int32_t>{2, 3, 4, 5, 4, 5}));
}

TEST(ArrayCopy, ChecksNullsAndRangesWithTheCountAndSourceLengthInTheMessage) {
    Arr<int32_t> src = sequence(4);
    Arr<int32_t> dst = newArray<int32_t>(4);
    Arr<int32_t> none;
    EXPECT_EQ(thrownText([&] { System::arraycopy(none, 0, dst, 0, 1); }), "java.lang.NullPointerException");
    EXPECT_EQ(thrownText([&] { System::arraycopy(src, 0, none, 0, 1); }), "java.lang.NullPointerException");
    // The number before the bracket is the count asked for, not the offending index; 2 + 3 passes
    // the end at 4.
    const char* expected = "java.lang.ArrayIndexOutOfBoundsException: 3 (length 4)";
    EXPECT_EQ(thrownText([&] { System::arraycopy(src, 2, dst, 0, 3); }), expected);
    EXPECT_EQ(thrownText([&] { System::arraycopy(src, 0, dst, 2, 3); }), expected);
    EXPECT_EQ(thrownText([&] { System::arraycopy(src, -1, dst, 0, 3); }), expected);
    EXPECT_EQ(thrownText([&] { System::arraycopy(src, 0, dst, 0, -1); }),
              "java.lang.ArrayIndexOutOfBoundsException: -1 (length 4)");
    // INT32_MAX + 1 does not fit an int32_t. A range check that wrapped the sum to a negative
    // number would let this call through.
    EXPECT_EQ(thrownText([&] { System::arraycopy(src, INT32_MAX, dst, 0, 1); }),
              "java.lang.ArrayIndexOutOfBoundsException: 1 (length 4)");
    EXPECT_EQ(values(dst), (std::vector<int32_t>{0, 0, 0, 0})); // nothing copied by a failed call
}

TEST(ArrayCopy, ReferenceElementsKeepTheirCounts) {
    int live = 0;
    Arr<Ref<Tracked>> src = newArray<Ref<Tracked>>(2);
    src[0] = make<Tracked>(&live);
    Arr<Ref<Tracked>> dst = newArray<Ref<Tracked>>(2);
    dst[1] = make<Tracked>(&live);
    System::arraycopy(src, 0, dst, 0, 2); // overwrites dst[1] with null, freeing its object
    EXPECT_EQ(live, 1);
    // Held by src[0] and dst[0]. Copying the bits without counting would leave 1, and dropping src
    // below would then free an object dst still points to.
    EXPECT_EQ(src[0]->referenceCount(), 2);
    src = nullptr;
    EXPECT_EQ(dst[0]->referenceCount(), 1);
}

TEST(ObjectDefaults, IdentityEqualsHashAndToString) {
    Ref<Object> a = make<Object>();
    Ref<Object> b = make<Object>();
    EXPECT_TRUE(a->equals(a));
    EXPECT_FALSE(a->equals(b));
    EXPECT_FALSE(a->equals(nullptr));
    // The default hash is the object's address without its low four bits, cut to 32 bits.
    EXPECT_EQ(a->hashCode(), static_cast<int32_t>(reinterpret_cast<std::uintptr_t>(a.get()) >> 4));
    EXPECT_EQ(toUtf8(a->toString()), "Object");
    // Two calls give two Class objects. Both temporaries live until the comparison is done, so the
    // addresses cannot match through reuse.
    EXPECT_NE(a->getClass().get(), a->getClass().get());
}

// An object whose destruction ends the process with code 3: exit must never reach it.
struct DestroyedAtExit : Object {
    // _Exit ends the process at once with this code, so a destructor run during exit replaces the
    // expected 0.
    ~DestroyedAtExit() override { std::_Exit(3); }
};

TEST(Statics, AStaticFieldHoldsItsObjectAndIsNeverDestroyedAtExit) {
    // The block runs in a child process, where std::exit runs the destructors of static objects.
    // Code 2 means the field did not hold exactly one reference, and 3 that its object was
    // destroyed.
    EXPECT_EXIT(
        {
            static Static<Ref<DestroyedAtExit>> field;
            field = make<DestroyedAtExit>();
            Ref<DestroyedAtExit>& held = field;
            if (held->referenceCount() != 1) {
                std::_Exit(2);
            }
            std::exit(0);
        },
        testing::ExitedWithCode(0), "");
}

class ResourceStreams : public testing::Test {
protected:
    // The table must be empty for lookups to reach the folder. The process id in the folder name
    // keeps test processes running at the same time apart.
    void SetUp() override {
        resourceTable().clear();
        folder = std::filesystem::temp_directory_path() / ("vp-res-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder / "sub");
        std::ofstream(folder / "a.png", std::ios::binary) << "PNGDATA";
        // The length is given because these are raw bytes. 0xFF must come back from read as 255;
        // as -1 it would look like the end of the stream.
        std::ofstream(folder / "sub" / "b.bin", std::ios::binary) << std::string("\x01\xff", 2);
        dataDir() = folder.string();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    static std::string readAll(const Ref<InputStream>& stream) {
        std::string bytes;
        // read gives 0 to 255 for a byte and a negative number at the end.
        for (int32_t b = stream->read(); b >= 0; b = stream->read()) {
            bytes.push_back(static_cast<char>(b));
        }
        return bytes;
    }
    std::filesystem::path folder;
};

TEST_F(ResourceStreams, LeadingSlashesAreIgnoredInFolderMode) {
    Ref<Class> type = make<Object>()->getClass();
    for (const char* name : {"/a.png", "a.png", "//a.png"}) {
        Ref<InputStream> stream = type->getResourceAsStream(fromBytes(name));
        ASSERT_TRUE(stream) << name;
        EXPECT_EQ(stream->available(), 7);
        EXPECT_EQ(readAll(stream), "PNGDATA");
    }
    EXPECT_EQ(readAll(type->getResourceAsStream(fromBytes("/sub/b.bin"))), std::string("\x01\xff", 2));
    // A missing resource gives a null stream, while a null name raises.
    EXPECT_FALSE(type->getResourceAsStream(fromBytes("/missing.png")));
    EXPECT_EQ(thrownText([&] { type->getResourceAsStream(nullptr); }), "java.lang.NullPointerException");
}

TEST_F(ResourceStreams, ANonEmptyTableNeverFallsBackToTheFolder) {
    // Keys have no leading slash, so finding this entry as "//i.png" shows that slashes are
    // stripped for the table too. A single entry is enough to turn the folder off.
    resourceTable()["i.png"] = {1, 2, 3};
    Ref<Class> type = make<Object>()->getClass();
    EXPECT_EQ(readAll(type->getResourceAsStream(fromBytes("//i.png"))), std::string("\x01\x02\x03", 3));
    // Table names are matched with their case.
    EXPECT_FALSE(type->getResourceAsStream(fromBytes("I.png")));
    EXPECT_FALSE(type->getResourceAsStream(fromBytes("a.png"))); // exists only in the folder
}

} // namespace

namespace {
TEST_F(ResourceStreams, AFolderIsNotAResource) {
    // SetUp creates this path as a directory, so a lookup that only asked whether the path exists
    // would wrongly give a stream.
    EXPECT_FALSE(make<Object>()->getClass()->getResourceAsStream(fromBytes("/sub")));
}
} // namespace

namespace {
TEST(Statics, StaticFieldsReadLikeTheFieldsTheyHold) {
    // Function-local statics keep their values after the test returns, which is why the test
    // empties them at its end.
    static Static<Arr<int32_t>> table;
    static Static<Ref<Object>> object;
    static Static<int32_t> counter;
    EXPECT_FALSE(table);
    EXPECT_TRUE(table == nullptr);
    table = newArray<int32_t>(3);
    table[2] = 7;
    EXPECT_EQ(table[2], 7);
    EXPECT_EQ(table->length, 3);
    object = make<Object>();
    EXPECT_TRUE(object);
    EXPECT_EQ(toUtf8(object->toString()), "Object");
    counter = 41;
    // get() gives a reference to the stored value, so the change lands in the field itself.
    counter.get() += 1;
    EXPECT_TRUE(counter == 42);
    int32_t& plain = counter;
    EXPECT_EQ(plain, 42);
    // The next run of this case in the same process finds them as they started.
    table = nullptr;
    object = nullptr;
    counter = 0;
}
} // namespace

/*
 * Checks that StateCodec turns a graph of reference-counted objects into bytes and back without
 * losing sharing or cycles, and that a failed restore leaves the live roots alone. One walk names
 * the roots in a fixed order and serves both writing and reading, so the bytes have meaning only
 * through that order. The fixture registers the node type before its first test, because the codec
 * refuses an object whose type it does not know. A typical test builds the sample graph, writes
 * it, perhaps alters the bytes, then reads them into other roots and compares.
 */
#include "runtime/state/Snapshot.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Image.h"

#include "tests/support/ResultChecks.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace j2me {
namespace {

using vptest::endedAs;
using vptest::failed;
using vptest::failedWith;
using vptest::succeeded;

// A small object graph of its own: a node type with a number, a name, a picture and two links,
// which lets a cycle and a shared object be built.
class Node final : public Object {
public:
    int32_t number = 0;
    Ref<String> name;
    Ref<Image> picture;
    Ref<Node> next;
    Arr<Ref<Node>> links;
};

// Serves both directions: the codec takes each field when it writes and fills it when it reads.
// The order of the calls is therefore the layout of a node, and a field left out here would come
// back as `make<Node>()` left it. The cast is unchecked; it holds because this function is
// registered for Node alone.
void nodeContents(StateCodec& codec, Object& object) {
    auto& node = static_cast<Node&>(object);
    codec.value(node.number);
    codec.value(node.name);
    codec.value(node.picture);
    codec.value(node.next);
    codec.value(node.links);
}

// The graph's roots stand for a game's statics.
struct Roots {
    Ref<Node> first;
    Arr<int16_t> numbers;
    int64_t clock = 0;

    // The destructor suppresses the implicit move constructor, and declaring that one removes the
    // implicit default constructor, so both are asked for by name. Copying is thereby deleted,
    // which keeps a copy's destructor from cutting the cycle of a graph still in use.
    Roots() = default;
    Roots(Roots&&) = default;
    // The two nodes refer to each other: the second lets go of the first.
    ~Roots() {
        // With reference counts alone the two nodes would keep each other alive once the roots are
        // gone. Clearing the second node's link drops one count of the first, and the member
        // `first` gives up its own after this body ends. Both pointers are tested because roots
        // that were never filled have nothing to cut.
        if (first && first->next) {
            first->next->next = nullptr;
        }
    }

    // Reading must name the roots in the order in which writing named them, so adding or moving a
    // line here changes the bytes, and the offsets found in them, for both directions at once.
    void walk(StateCodec& codec) {
        codec.value(first);
        codec.value(numbers);
        codec.value(clock);
    }
};

class Snapshot : public testing::Test {
protected:
    // Runs once before the suite's first test, so the registrations are shared by the tests and
    // none of them repeats this.
    static void SetUpTestSuite() {
        registerRuntimeObjectTypes();
        ObjectType node;
        node.name = "test.Node";
        // Takes nothing from the codec, so `writeCreation` below has nothing to write; the two
        // must stay matched. The fields come through `contents`, once the node exists, which is
        // what lets the second node's link point back at the first.
        node.create = [](StateCodec&) -> Ref<Object> {
            return make<Node>();
        };
        node.writeCreation = [](StateCodec&, Object&) {
        };
        node.contents = nodeContents;
        registerObjectType<Node>(node);
        // The `links` array is an object of its own to the codec, so it needs a registration
        // beside that of its element type.
        registerArrayType<Ref<Node>>("test.Node[]");
    }

    // Two nodes in a cycle, both holding one image and one string; the second listed by the first.
    static Roots sample() {
        Roots roots;
        roots.first = make<Node>();
        Ref<Node> second = make<Node>();
        roots.first->number = 7;
        second->number = -3;
        roots.first->name = literal(u"first");
        roots.first->picture = Image::createImage(3, 2);
        roots.first->picture->pixels[4] = 0xFF123456u;
        second->picture = roots.first->picture;
        second->name = roots.first->name;
        roots.first->next = second;
        second->next = roots.first;
        // Slot 0 stays empty to cover a null element, while slot 1 makes the second node reachable
        // by another path than `next`.
        roots.first->links = newArray<Ref<Node>>(2);
        roots.first->links[1] = second;
        roots.numbers = newArray<int16_t>(3);
        roots.numbers[2] = -2;
        roots.clock = 1234567;
        return roots;
    }

    // A failed write is recorded by the EXPECT and yields an empty vector, so the caller goes on
    // to a failing comparison or read instead of taking the value of a failed result.
    static std::vector<uint8_t> write(Roots& roots, StateCodec::Images images = StateCodec::Images::Whole) {
        sys::Result<std::vector<uint8_t>> bytes =
            StateCodec::write([&](StateCodec& codec) { roots.walk(codec); }, images);
        EXPECT_TRUE(bytes.ok()) << bytes.errorText();
        return bytes.ok() ? std::move(bytes).value() : std::vector<uint8_t>();
    }

    // The last callback has nothing to do for this graph and returns a default result.
    static sys::Result<void> read(std::span<const uint8_t> bytes, Roots& roots) {
        return StateCodec::read(
            bytes, [&](StateCodec& codec) { roots.walk(codec); }, [] { return sys::Result<void>(); });
    }
};

TEST_F(Snapshot, ARestoreGivesTheGraphBackWithItsSharingAndItsCycle) {
    Roots saved = sample();
    const std::vector<uint8_t> bytes = write(saved);
    // The sample's picture is mutable, so this also shows that asking for sharing within the
    // process still gives equal pixels and one picture between the two nodes.
    for (StateCodec::Images images : {StateCodec::Images::Whole, StateCodec::Images::SharedInProcess}) {
        Roots restored;
        ASSERT_TRUE(succeeded(read(write(saved, images), restored)));
        ASSERT_TRUE(restored.first);
        EXPECT_NE(restored.first.get(), saved.first.get());
        EXPECT_EQ(restored.first->number, 7);
        EXPECT_EQ(toUtf8(restored.first->name), "first");
        Ref<Node> second = restored.first->next;
        ASSERT_TRUE(second);
        EXPECT_EQ(second->number, -3);
        EXPECT_TRUE(second->next == restored.first) << "the cycle closes";
        EXPECT_TRUE(restored.first->links[1] == second) << "the array holds the same node";
        EXPECT_FALSE(restored.first->links[0]);
        EXPECT_TRUE(second->picture == restored.first->picture) << "one image, shared";
        EXPECT_TRUE(second->name == restored.first->name);
        EXPECT_EQ(restored.first->picture->pixels, saved.first->picture->pixels);
        EXPECT_TRUE(restored.first->picture->isMutable());
        EXPECT_EQ(restored.numbers->length, 3);
        EXPECT_EQ(restored.numbers[2], -2);
        EXPECT_EQ(restored.clock, 1234567);
    }
    // Comparing bytes catches what the field checks above might miss: objects written twice, or in
    // another order, would change the block. Both sides use whole images, the default of `write`.
    Roots again;
    ASSERT_TRUE(succeeded(read(bytes, again)));
    EXPECT_EQ(write(again), bytes) << "a restored graph writes the same snapshot";
}

// Writing into a caller's buffer gives write's block and nothing past it; a buffer too small, or a
// graph that grows between the measuring walk and the writing one, fails without writing past the
// measured block.
TEST_F(Snapshot, WritingIntoABufferGivesTheSameBlockAndNeverWritesPastIt) {
    Roots saved = sample();
    const std::vector<uint8_t> block = write(saved);
    auto walk = [&](StateCodec& codec) {
        saved.walk(codec);
    };
    // The 16 spare bytes hold a known pattern, so a write past the block shows as a count below
    // 16.
    std::vector<uint8_t> buffer(block.size() + 16, 0xAA);
    const sys::Result<std::size_t> written = StateCodec::writeInto(buffer, walk);
    ASSERT_TRUE(written.ok()) << written.errorText();
    ASSERT_EQ(*written, block.size());
    EXPECT_TRUE(std::equal(block.begin(), block.end(), buffer.begin()));
    EXPECT_EQ(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(block.size()), buffer.end(), 0xAA), 16);

    // One byte short is the tightest failure. The whole buffer must keep its pattern, so the size
    // has to be compared before the first byte is written.
    std::vector<uint8_t> small(block.size() - 1, 0xAA);
    EXPECT_FALSE(StateCodec::writeInto(small, walk).ok());
    EXPECT_EQ(std::count(small.begin(), small.end(), 0xAA), static_cast<std::ptrdiff_t>(small.size()));

    int walks = 0;
    std::fill(buffer.begin(), buffer.end(), 0xAA);
    const sys::Result<std::size_t> grown = StateCodec::writeInto(buffer, [&](StateCodec& codec) {
        saved.walk(codec);
        int64_t extra = 0;
        // `walks` is 0 in the measuring walk, so nothing is added there; in the second walk it is
        // 1 and one more value follows. The buffer has spare room for it, so only the measured
        // size, not the buffer's end, can stop the write.
        for (int i = 0; i < walks; ++i) {
            codec.value(extra); // the second walk writes more roots than the first measured
        }
        ++walks;
    });
    EXPECT_FALSE(grown.ok());
    EXPECT_EQ(std::count(buffer.begin() + static_cast<std::ptrdiff_t>(block.size()), buffer.end(), 0xAA), 16);
}

TEST_F(Snapshot, AnImageThatCannotChangeIsSharedOnlyWithinTheProcess) {
    Roots saved = sample();
    // The same sample with this flag off is what permits sharing: the restored node then gets the
    // very same Image object, not one with equal pixels.
    saved.first->picture->mutableImage = false;
    Roots restored;
    ASSERT_TRUE(succeeded(read(write(saved, StateCodec::Images::SharedInProcess), restored)));
    EXPECT_EQ(restored.first->picture.get(), saved.first->picture.get()) << "named, not copied";
    ASSERT_TRUE(succeeded(read(write(saved, StateCodec::Images::Whole), restored)));
    EXPECT_NE(restored.first->picture.get(), saved.first->picture.get());
    EXPECT_EQ(restored.first->picture->pixels, saved.first->picture->pixels);

    // Another process has another run: its number is not this one's.
    std::vector<uint8_t> shared = write(saved, StateCodec::Images::SharedInProcess);
    // XOR with a nonzero value changes the byte whatever it held, where assigning a constant could
    // by chance leave the run's number as it was.
    shared[12] ^= 0x5A;
    EXPECT_TRUE(failedWith(read(shared, restored), "a snapshot that only the run which took it can restore"));
}

// Every prefix of a snapshot and every byte changed in its counts fails with a text, and the
// roots stay what they were.
TEST_F(Snapshot, ADamagedOrShortSnapshotFailsAndLeavesTheRootsAsTheyWere) {
    Roots saved = sample();
    const std::vector<uint8_t> bytes = write(saved);
    // The live graph has the same contents as the saved one, so equal fields would prove nothing.
    // The clock, 99 against the snapshot's 1234567, and the address of the first node tell whether
    // a failed read replaced anything.
    Roots live = sample();
    live.clock = 99;
    Node* const first = live.first.get();
    // Starts at the empty prefix and stops one byte short of the whole, since the full block is
    // the one length that must succeed.
    for (std::size_t size = 0; size < bytes.size(); ++size) {
        ASSERT_TRUE(failed(read(std::span(bytes).first(size), live))) << size;
        ASSERT_EQ(live.first.get(), first) << size;
        ASSERT_EQ(live.clock, 99) << size;
    }
    std::vector<uint8_t> longer = bytes;
    // A surplus byte is refused too: the read must end exactly where the bytes end.
    longer.push_back(0);
    EXPECT_TRUE(failed(read(longer, live)));
    EXPECT_EQ(live.clock, 99);

    struct Case {
        const char* what;
        std::size_t offset;
        uint8_t value;
        std::string error;
    };
    // The offsets follow the snapshot's layout and must move with it. Byte 26, for one, is the
    // first letter of the first type name, so "test.Node" becomes "Xest.Node" in the message.
    const Case cases[] = {
        {"magic", 0, 'X', "not a snapshot of this program"},
        {"version", 8, 9, "a snapshot of another version (9)"},
        {"type count", 23, 0xFF, "the snapshot holds a length larger than itself"},
        {"first type name", 26, 'X', "the snapshot holds objects of an unknown type: Xest.Node"},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> damaged = bytes;
        damaged[c.offset] = c.value;
        EXPECT_TRUE(endedAs(read(damaged, live), c.error)) << c.what;
        EXPECT_EQ(live.clock, 99) << c.what;
    }
}

// A true-or-false byte other than 0 or 1 is damage: reading it as a bool would be undefined.
TEST_F(Snapshot, ATrueOrFalseByteThatIsNeitherFailsTheRestore) {
    struct Flags {
        bool awake = false;
        Arr<bool> marks = newArray<bool>(3);
        void walk(StateCodec& codec) {
            codec.value(awake);
            codec.value(marks);
        }
    };
    const auto bytesOf = [](Flags& flags) {
        sys::Result<std::vector<uint8_t>> bytes =
            StateCodec::write([&](StateCodec& codec) { flags.walk(codec); });
        EXPECT_TRUE(bytes.ok()) << bytes.errorText();
        return bytes.ok() ? std::move(bytes).value() : std::vector<uint8_t>();
    };
    const auto readInto = [](std::span<const uint8_t> bytes, Flags& flags) {
        return StateCodec::read(
            bytes, [&](StateCodec& codec) { flags.walk(codec); }, [] { return sys::Result<void>(); });
    };
    // The byte that differs between two snapshots is the one that holds the flag.
    const auto placeOf = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        // Returns the length when the two are equal, which the ASSERT_LT checks below turn into a
        // failure. `b` must be no shorter than `a`, hence the size checks before the calls.
        std::size_t at = 0;
        while (at < a.size() && a[at] == b[at]) {
            ++at;
        }
        return at;
    };
    // The second and third differ from the plain one in a single flag each, so each first
    // difference marks the byte of that flag.
    Flags plain;
    Flags awake;
    awake.awake = true;
    Flags marked;
    marked.marks[1] = true;
    const std::vector<uint8_t> plainBytes = bytesOf(plain);
    const std::vector<uint8_t> awakeBytes = bytesOf(awake);
    const std::vector<uint8_t> markedBytes = bytesOf(marked);
    ASSERT_EQ(plainBytes.size(), awakeBytes.size());
    ASSERT_EQ(plainBytes.size(), markedBytes.size());

    Flags restored;
    ASSERT_TRUE(succeeded(readInto(markedBytes, restored)));
    EXPECT_FALSE(restored.awake);
    EXPECT_TRUE(restored.marks[1]);
    EXPECT_FALSE(restored.marks[2]);

    const std::size_t flagAt = placeOf(plainBytes, awakeBytes);
    const std::size_t markAt = placeOf(plainBytes, markedBytes);
    ASSERT_LT(flagAt, plainBytes.size());
    ASSERT_LT(markAt, plainBytes.size());
    const std::vector<uint8_t>& setBytes = plainBytes;
    for (const std::size_t at : {flagAt, markAt}) {
        std::vector<uint8_t> damaged = setBytes;
        // The letter is 65, neither 0 nor 1. It is put once into the single flag and once into the
        // array, so both ways of reading a bool are covered.
        damaged[at] = 'A';
        Flags live;
        EXPECT_TRUE(failedWith(readInto(damaged, live), "a true-or-false value of the snapshot is neither"))
            << at;
        EXPECT_FALSE(live.awake) << at;
    }
}

TEST_F(Snapshot, AnObjectOfAnUnknownTypeCannotBeWritten) {
    // Never registered, so writing must fail when it reaches this object, although the roots
    // before it are of known types.
    class Stranger final : public Object {};
    Roots roots = sample();
    Ref<Object> stranger = make<Stranger>();
    const sys::Result<std::vector<uint8_t>> bytes = StateCodec::write([&](StateCodec& codec) {
        roots.walk(codec);
        codec.value(stranger);
    });
    ASSERT_FALSE(bytes.ok());
    EXPECT_NE(bytes.errorText().find("an object of a type snapshots do not know"), std::string::npos)
        << bytes.errorText();
}

TEST_F(Snapshot, ARestoreMakesTheOldGraphLetGoOfItsCycle) {
    Roots live = sample();
    // Keeps the old first node alive past the restore so it can be examined. It now has three
    // holders: `live.first`, the second node's link and this one.
    Ref<Node> oldFirst = live.first;
    Roots saved = sample();
    ASSERT_TRUE(succeeded(read(write(saved), live)));
    EXPECT_FALSE(oldFirst->next) << "the old graph's references are let go, so its cycle is freed";
    // The other two holders are gone: the root points at the new graph, and the old second node no
    // longer refers back. A count of 2 would mean that the cycle survived.
    EXPECT_EQ(oldFirst->referenceCount(), 1);
}

} // namespace
} // namespace j2me

/*
 * Checks Java library classes against the behaviour of a Java VM: the clock, Random, and the byte
 * array and data streams. installScheduler replaces the wall clock by a virtual one that reads
 * 1000000 at the start and seeds Random, and stopThreads ends the cases that installed it, so that
 * the next one starts without it. The stream cases build their input with bytes() and turn raised
 * Java exceptions into text with thrownText, which pins down both class and message.
 */
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Scheduler.h"
#include "runtime/lang/Streams.h"
#include "runtime/lang/System.h"
#include "runtime/sys/Clock.h"
#include "tests/support/Thrown.h"

#include <gtest/gtest.h>

using namespace j2me;

namespace {

using testsupport::thrownText;

// Takes int values because braces would refuse 0xFF as an int8_t; the cast then wraps it to -1.
Arr<int8_t> bytes(std::initializer_list<int> values) {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(values.size()));
    int32_t i = 0;
    for (int value : values) {
        array[i++] = static_cast<int8_t>(value);
    }
    return array;
}

TEST(Clock, ReadsTheWallClockBeforeStartAndTheVirtualClockAfter) {
    int64_t before = sys::wallClockMillis();
    int64_t reading = System::currentTimeMillis();
    EXPECT_GE(reading, before);
    EXPECT_LE(reading, sys::wallClockMillis());
    installScheduler({});
    EXPECT_EQ(System::currentTimeMillis(), 1000000);
    stopThreads();
}

TEST(RandomNumbers, SequencesMatchJavaUtilRandom) {
    installScheduler({}); // the clock reads 1000000
    Ref<Random> random = make<Random>();
    EXPECT_EQ(random->seed, 1000000 ^ 0x5DEECE66DLL);
    // new java.util.Random(1000000L).nextInt() six times, printed by a JVM.
    const int32_t expected[] = {1608240105, 1187715285, 289855413, -82649717, -51485231, 1803040961};
    for (int32_t value : expected) {
        EXPECT_EQ(random->nextInt(), value);
    }
    // The virtual clock stands still between the two, so both get the same seed.
    Ref<Random> twin = make<Random>();
    Ref<Random> again = make<Random>();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(twin->nextInt(), again->nextInt());
    }
    stopThreads();
}

TEST(ByteArrayStreams, ReadSkipAndMarkFollowTheirLimits) {
    Ref<ByteArrayInputStream> in = make<ByteArrayInputStream>(bytes({1, 0xFF, 3}));
    Arr<int8_t> target = newArray<int8_t>(4);
    EXPECT_EQ(in->read(target, 0, 0), 0);
    EXPECT_EQ(in->skip(-5), 0);
    EXPECT_EQ(in->read(), 1);
    // The limit of 0 is not enforced: two bytes are read past the mark and reset still returns to
    // position 1.
    in->mark(0);
    EXPECT_EQ(in->read(target, 1, 3), 2);
    EXPECT_EQ(target[1], -1);
    EXPECT_EQ(target[2], 3);
    EXPECT_EQ(in->read(), -1);
    EXPECT_EQ(in->read(), -1);
    // At the end of the data even a zero-length read gives -1, while the same call above gave 0
    // with data left.
    EXPECT_EQ(in->read(target, 0, 0), -1);
    in->reset();
    EXPECT_EQ(in->available(), 2);
    EXPECT_EQ(in->skip(100), 2);
    EXPECT_EQ(in->available(), 0);
    // The range 2 + 3 exceeds the array's 4, and this is checked before the end of the data, which
    // would have given -1.
    EXPECT_EQ(thrownText([&] { in->read(target, 2, 3); }),
              "java.lang.ArrayIndexOutOfBoundsException: 2 (length 4)");
    EXPECT_EQ(thrownText([&] { in->read(nullptr, 0, 0); }), "java.lang.NullPointerException");
}

TEST(ByteArrayStreams, AWindowEndsAtTheArrayEvenWhenAskedForMore) {
    // Ten elements from offset 2 are cut to the array's end at 4, which leaves two.
    Ref<ByteArrayInputStream> in = make<ByteArrayInputStream>(bytes({1, 2, 3, 4}), 2, 10);
    EXPECT_EQ(in->available(), 2);
    EXPECT_EQ(in->read(), 3);
    in->reset(); // the mark starts at the offset
    EXPECT_EQ(in->read(), 3);
    EXPECT_EQ(thrownText([] { make<ByteArrayInputStream>(Arr<int8_t>(), 0, 1); }),
              "java.lang.NullPointerException");
}

// The window is taken as given: one starting before the array fails when it is read, and one
// whose end passes the largest int wraps to a negative end and is empty, as on a Java VM.
TEST(ByteArrayStreams, AWindowBeforeTheArrayFailsOnReadAndAnEndPastTheLargestIntIsEmpty) {
    Ref<ByteArrayInputStream> before = make<ByteArrayInputStream>(bytes({1, 2, 3, 4}), -1, 3);
    Arr<int8_t> target = newArray<int8_t>(4);
    EXPECT_EQ(thrownText([&] { before->read(target, 0, 2); }),
              "java.lang.ArrayIndexOutOfBoundsException: 2 (length 4)");
    EXPECT_EQ(thrownText([&] { before->read(); }), "java.lang.ArrayIndexOutOfBoundsException: -1 (length 4)");
    EXPECT_EQ(thrownText([] {
                  make<DataInputStream>(make<ByteArrayInputStream>(bytes({1, 2}), -2, 4))->readShort();
              }),
              "java.lang.ArrayIndexOutOfBoundsException: -2 (length 2)");

    // 1 + 0x7FFFFFFF wraps to INT32_MIN, which is below the array length and so is kept as the
    // end; position 1 is already past it, and the reads leave it there.
    Ref<ByteArrayInputStream> wrapped = make<ByteArrayInputStream>(bytes({1, 2, 3, 4}), 1, 0x7FFFFFFF);
    EXPECT_EQ(wrapped->count, INT32_MIN);
    EXPECT_EQ(wrapped->read(), -1);
    EXPECT_EQ(wrapped->read(target, 0, 2), -1);
    EXPECT_EQ(wrapped->pos, 1);
}

TEST(DataStreams, ReadsAreBigEndianAndSigned) {
    Ref<DataInputStream> in = make<DataInputStream>(make<ByteArrayInputStream>(
        bytes({0xFF, 0xFE, 0xFF, 0xFE, 0x80, 0x01, 0x02, 0x03, 0x80, 0x12, 0x34})));
    // The same two bytes come twice: 0xFFFE is -2 signed and 65534 unsigned.
    EXPECT_EQ(in->readShort(), -2);
    EXPECT_EQ(in->readUnsignedShort(), 65534);
    EXPECT_EQ(in->readInt(), static_cast<int32_t>(0x80010203));
    EXPECT_EQ(in->readByte(), -128);
    Arr<int8_t> target = newArray<int8_t>(3);
    in->readFully(target, 1, 2);
    EXPECT_EQ(target[1], 0x12);
    EXPECT_EQ(target[2], 0x34);
}

TEST(DataStreams, EndOfDataRaisesEofAndKeepsWhatWasConsumed) {
    Ref<ByteArrayInputStream> source = make<ByteArrayInputStream>(bytes({1, 2, 3}));
    Ref<DataInputStream> in = make<DataInputStream>(source);
    // The three bytes are consumed before the fourth is found missing, and the exception does not
    // give them back.
    EXPECT_EQ(thrownText([&] { in->readInt(); }), "java.io.EOFException: EOF");
    EXPECT_EQ(source->available(), 0);
    EXPECT_EQ(thrownText([&] { in->readByte(); }), "java.io.EOFException: EOF");
    Ref<DataInputStream> empty = make<DataInputStream>(make<ByteArrayInputStream>(bytes({})));
    EXPECT_EQ(thrownText([&] { empty->readFully(newArray<int8_t>(1)); }), "java.io.EOFException: EOF");
    // The target range is checked before the source is read, so the bad offset is reported
    // although the stream is empty.
    EXPECT_EQ(thrownText([&] { empty->readFully(newArray<int8_t>(1), 1, 1); }),
              "java.lang.ArrayIndexOutOfBoundsException: 1 (length 1)");
    EXPECT_EQ(thrownText([&] { make<DataInputStream>(nullptr)->read(); }), "java.lang.NullPointerException");
}

TEST(DataStreams, ResetDoesNotRewindTheStreamBeneath) {
    Ref<ByteArrayInputStream> source = make<ByteArrayInputStream>(bytes({1, 2}));
    Ref<DataInputStream> in = make<DataInputStream>(source);
    in->mark(10);
    EXPECT_EQ(in->readByte(), 1);
    // Passing the reset on would rewind the source to its start and read 1 again.
    in->reset();
    EXPECT_EQ(in->readByte(), 2);
}

} // namespace

#include "runtime/io/Inflate.h"
#include "runtime/sys/Files.h"
#include "tests/runtime/io/DeflateWriter.h"
#include "tests/runtime/io/ReferenceInflate.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>

namespace j2me {
namespace {

using test::BitWriter;
using test::Code;

std::vector<uint8_t> fixture(const std::string& name) {
    sys::Result<std::vector<uint8_t>> bytes =
        sys::readWholeFile(std::string(VP_IO_FIXTURES) + "/deflate/" + name);
    EXPECT_TRUE(bytes) << name;
    return bytes ? std::move(bytes).value() : std::vector<uint8_t>();
}

// Decodes with the shipped decoder and the reference oracle, which must agree on success and on the
// output; returns the output, or nothing on failure.
std::optional<std::vector<uint8_t>> inflateBoth(const std::vector<uint8_t>& input, OutputBound bound = {},
                                                bool zlib = false) {
    sys::Result<std::vector<uint8_t>> fast = zlib ? inflateZlib(input, bound) : inflateRaw(input, bound);
    std::vector<uint8_t> slow;
    bool slowOk =
        zlib ? reference::inflateZlib(input, slow, bound) : reference::inflateRaw(input, slow, bound);
    EXPECT_EQ(fast.ok(), slowOk);
    if (!fast) {
        EXPECT_EQ(fast.errorText(), damagedDeflateText);
        return std::nullopt;
    }
    EXPECT_EQ(*fast, slow);
    return std::move(fast).value();
}

std::vector<uint8_t> storedBlock(const std::string& text, bool final, uint16_t nlen) {
    BitWriter w;
    w.bits(final ? 1 : 0, 1);
    w.bits(0, 2);
    w.align();
    w.byte(static_cast<uint8_t>(text.size()));
    w.byte(static_cast<uint8_t>(text.size() >> 8));
    w.byte(static_cast<uint8_t>(nlen));
    w.byte(static_cast<uint8_t>(nlen >> 8));
    for (char c : text) {
        w.byte(static_cast<uint8_t>(c));
    }
    return w.bytes();
}

// A fixed-code block: literals, then one match (length symbol, its extra bits, distance symbol, its
// extra bits), then an optional end of block.
struct FixedBlock {
    std::string literals;
    unsigned lengthSymbol = 0, lengthExtra = 0, lengthExtraBits = 0;
    unsigned distanceSymbol = 0, distanceExtra = 0, distanceExtraBits = 0;
    bool endOfBlock = true;
};

std::vector<uint8_t> fixedBlock(const FixedBlock& block) {
    static const Code literals = test::fixedLiteralCode();
    static const Code distances = test::fixedDistanceCode();
    BitWriter w;
    w.bits(1, 1); // BFINAL
    w.bits(1, 2); // BTYPE fixed
    for (char c : block.literals) {
        literals.write(w, static_cast<uint8_t>(c));
    }
    if (block.lengthSymbol != 0) {
        literals.write(w, block.lengthSymbol);
        w.bits(block.lengthExtra, static_cast<int>(block.lengthExtraBits));
        distances.write(w, block.distanceSymbol);
        w.bits(block.distanceExtra, static_cast<int>(block.distanceExtraBits));
    }
    if (block.endOfBlock) {
        literals.write(w, 256);
    }
    return w.bytes();
}

std::vector<uint8_t> concat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct StreamCase {
    const char* name;
    std::vector<uint8_t> input;
    std::optional<std::string> expected; // nothing: the stream must fail
};

class InflateStreams : public testing::TestWithParam<StreamCase> {};

TEST_P(InflateStreams, DecodeAsExpected) {
    const StreamCase& c = GetParam();
    auto result = inflateBoth(c.input);
    ASSERT_EQ(result.has_value(), c.expected.has_value());
    if (result) {
        EXPECT_EQ(std::string(result->begin(), result->end()), *c.expected);
    }
}

std::vector<uint8_t> dynamicBlockHeaderOnly(unsigned hlit, unsigned hdist) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    w.bits(hlit, 5);
    w.bits(hdist, 5);
    w.bits(0, 4);
    for (int i = 0; i < 4; ++i) {
        w.bits(2, 3);
    }
    return w.bytes();
}

// A dynamic block whose code-length sequence starts with `symbol`. The
// code-length code gives 16, 17, 18 and 0 two bits each (the first four in the permuted order).
std::vector<uint8_t> dynamicLengthsStartingWith(unsigned symbol, unsigned extra, int extraBits) {
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    w.bits(0, 5); // 257 literal/length codes
    w.bits(0, 5); // 1 distance code
    w.bits(0, 4); // 4 code-length lengths: symbols 16, 17, 18, 0
    for (int i = 0; i < 4; ++i) {
        w.bits(2, 3);
    }
    // Canonical two-bit codes in symbol order: 0 -> 00, 16 -> 01, 17 -> 10, 18 -> 11.
    uint32_t code = symbol == 0 ? 0 : symbol - 15;
    w.code(code, 2);
    w.bits(extra, extraBits);
    return w.bytes();
}

std::vector<StreamCase> streamCases() {
    std::vector<StreamCase> cases;
    cases.push_back({"stored", storedBlock("hello", true, 0xFFFA), "hello"});
    cases.push_back({"storedIgnoresNlen", storedBlock("hello", true, 0x1234), "hello"});
    // Found by fuzzing: an empty stored block before any output copied from a null buffer.
    cases.push_back(
        {"emptyStoredBlockFirst", concat(storedBlock("", false, 0), storedBlock("", true, 0)), ""});
    cases.push_back(
        {"storedBlocksChain", concat(storedBlock("ab", false, 0), storedBlock("cd", true, 0)), "abcd"});
    auto shortStored = storedBlock("hello", true, 0);
    shortStored.pop_back();
    cases.push_back({"storedDataPastInput", shortStored, std::nullopt});
    cases.push_back({"storedLengthPastInput", {0x01, 0x05, 0x00, 0xFA}, std::nullopt});
    cases.push_back({"emptyInput", {}, std::nullopt});
    cases.push_back({"blockType3", {0x07}, std::nullopt});
    cases.push_back({"noFinalBlock", storedBlock("ab", false, 0), std::nullopt});
    cases.push_back({"bytesAfterFinalBlockIgnored", concat(storedBlock("ab", true, 0), {0xDE, 0xAD}), "ab"});
    cases.push_back({"fixedLiterals", fixedBlock({"abc"}), "abc"});
    // Length 3 (symbol 257), distance 1 (symbol 0): an overlapping match repeats the last byte.
    cases.push_back({"overlappingMatch", fixedBlock({"ab", 257, 0, 0, 0, 0, 0}), "abbbb"});
    // Length 258 (symbol 285), distance 2 (symbol 1).
    std::string longest = "xy";
    for (int i = 0; i < 258; ++i) {
        longest += longest[longest.size() - 2];
    }
    cases.push_back({"longestMatch", fixedBlock({"xy", 285, 0, 0, 1, 0, 0}), longest});
    cases.push_back({"distanceBeforeStart", fixedBlock({"ab", 257, 0, 0, 2, 0, 0}), std::nullopt});
    cases.push_back({"literalSymbol286", fixedBlock({"a", 286, 0, 0, 0, 0, 0}), std::nullopt});
    cases.push_back({"distanceSymbol30", fixedBlock({"a", 257, 0, 0, 30, 0, 0}), std::nullopt});
    cases.push_back({"missingEndOfBlock", fixedBlock({"abc", 0, 0, 0, 0, 0, 0, false}), std::nullopt});
    cases.push_back({"hlitAbove286", dynamicBlockHeaderOnly(30, 0), std::nullopt});
    cases.push_back({"hdistAbove30", dynamicBlockHeaderOnly(0, 30), std::nullopt});
    cases.push_back({"repeatFirst", dynamicLengthsStartingWith(16, 0, 2), std::nullopt});
    // 138 zero lengths (18 with extra 127), twice: runs past the 258 lengths.
    cases.push_back({"repeatPastLengths",
                     [] {
                         BitWriter w;
                         w.bits(1, 1);
                         w.bits(2, 2);
                         w.bits(0, 5);
                         w.bits(0, 5);
                         w.bits(0, 4);
                         for (int i = 0; i < 4; ++i) {
                             w.bits(2, 3);
                         }
                         w.code(3, 2); // 18: 11 + 127 = 138 zeros
                         w.bits(127, 7);
                         w.code(3, 2); // 138 more: 276 > 258
                         w.bits(127, 7);
                         return w.bytes();
                     }(),
                     std::nullopt});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Streams, InflateStreams, testing::ValuesIn(streamCases()),
                         [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

// A fixed block "a" + end of block whose last byte holds only end-of-block bits, all zero. Reading
// missing bits as zeros would find the end of block; the stream is cut, so it fails.
TEST(Inflate, StreamCutInsideZeroEndOfBlockFails) {
    auto stream = fixedBlock({"a"});
    ASSERT_EQ(stream.size(), 3u);
    ASSERT_EQ(stream[2], 0);
    EXPECT_TRUE(inflateBoth(stream).has_value());
    stream.pop_back();
    EXPECT_FALSE(inflateBoth(stream).has_value());
}

// Literal/length code where 'a' and end of block take one bit each and 'b' two: over-subscribed,
// so 'b' (canonical code 100) does not fit in two bits and is unreachable, while 'a' and end of
// block decode.
TEST(Inflate, OverSubscribedCodeDecodesItsReachableCodes) {
    std::vector<uint8_t> literalLengths(257, 0);
    literalLengths['a'] = 1;
    literalLengths['b'] = 2;
    literalLengths[256] = 1;
    Code literals(literalLengths);
    ASSERT_EQ(literals.codes['b'], ~0u);
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    test::writeDynamicHeader(w, literalLengths, {0});
    literals.write(w, 'a');
    literals.write(w, 'a');
    literals.write(w, 256);
    auto result = inflateBoth(w.bytes());
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::string(result->begin(), result->end()), "aa");
}

// 'a' 00 and end of block 01: codes 10 and 11 match nothing.
TEST(Inflate, IncompleteCodeFailsOnlyOnAnUnassignedCode) {
    std::vector<uint8_t> literalLengths(257, 0);
    literalLengths['a'] = 2;
    literalLengths[256] = 2;
    Code literals(literalLengths);
    auto stream = [&](bool unassigned) {
        BitWriter w;
        w.bits(1, 1);
        w.bits(2, 2);
        test::writeDynamicHeader(w, literalLengths, {0});
        literals.write(w, 'a');
        if (unassigned) {
            w.code(3, 2);
        }
        literals.write(w, 256);
        return w.bytes();
    };
    EXPECT_TRUE(inflateBoth(stream(false)).has_value());
    EXPECT_FALSE(inflateBoth(stream(true)).has_value());
}

// Codes of every length from 1 to 15, so the longest go through the second-level tables, with a
// length/distance pair whose distance code is 15 bits long too.
TEST(Inflate, CodesOfEveryLengthDecode) {
    std::vector<uint8_t> literalLengths(258, 0);
    literalLengths['a'] = 1;
    for (int length = 2; length <= 14; ++length) {
        literalLengths['A' + length] = static_cast<uint8_t>(length);
    }
    literalLengths['z'] = 15;
    literalLengths[256] = 15;
    literalLengths[257] = 0;
    std::vector<uint8_t> distanceLengths(30, 0);
    for (int length = 1; length <= 14; ++length) {
        distanceLengths[length - 1] = static_cast<uint8_t>(length);
    }
    distanceLengths[14] = 15;
    distanceLengths[15] = 15;
    // Swap 'z' for the length symbol 257 so a match can be written.
    literalLengths['z'] = 0;
    literalLengths[257] = 15;
    Code literals(literalLengths);
    Code distances(distanceLengths);
    BitWriter w;
    w.bits(1, 1);
    w.bits(2, 2);
    test::writeDynamicHeader(w, literalLengths, distanceLengths);
    std::string expected;
    for (int length = 14; length >= 2; --length) {
        literals.write(w, 'A' + length);
        expected += static_cast<char>('A' + length);
    }
    literals.write(w, 'a');
    expected += 'a';
    literals.write(w, 257); // length 3
    distances.write(w, 0);  // distance 1
    expected += "aaa";
    literals.write(w, 257);
    distances.write(w, 14); // distance 129 + 6 extra bits
    w.bits(0, 6);
    literals.write(w, 256);
    auto stream = w.bytes();
    // Distance 129 reaches before the start of these 17 bytes: fails. With 129 bytes of stored
    // output in front of the block, the same block decodes.
    EXPECT_FALSE(inflateBoth(stream).has_value());
    std::string padding(200, '.');
    auto withHistory = storedBlock(padding, false, 0);
    withHistory.insert(withHistory.end(), stream.begin(), stream.end());
    auto result = inflateBoth(withHistory);
    ASSERT_TRUE(result.has_value());
    std::string text = padding + expected;
    for (int i = 0; i < 3; ++i) {
        text += text[text.size() - 129];
    }
    EXPECT_EQ(std::string(result->begin(), result->end()), text);
}

TEST(Inflate, StreamsMadeByZlibDecodeToTheirSource) {
    const auto source = fixture("source.bin");
    for (const char* name : {"level0.raw", "level1.raw", "level6.raw", "level9.raw", "huffman.raw", "rle.raw",
                             "fixed.raw", "flushes.raw"}) {
        SCOPED_TRACE(name);
        auto result = inflateBoth(fixture(name));
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(*result, source);
    }
}

TEST(Inflate, ZlibSkipsTheHeaderAndIgnoresTheTrailer) {
    const auto source = fixture("source.bin");
    auto stream = fixture("level6.zlib");
    EXPECT_EQ(inflateBoth(stream, {}, true), source);
    stream[0] = 0xFF; // not a valid zlib header: not examined
    stream[1] = 0xFF;
    stream.resize(stream.size() - 4); // no Adler-32 trailer
    EXPECT_EQ(inflateBoth(stream, {}, true), source);
    EXPECT_FALSE(inflateBoth({0x78}, {}, true).has_value());
}

TEST(Inflate, FailuresSayTheDataIsDamaged) {
    const std::vector<uint8_t> reservedBlockType{0x07};
    const std::vector<uint8_t> zlibHeaderCut{0x78};
    const sys::Result<std::vector<uint8_t>> failures[] = {
        inflateRaw(reservedBlockType),
        inflateZlib(zlibHeaderCut),
        inflateRaw(storedBlock("abc", true, 0), {2, Overflow::Fail}),
    };
    for (const sys::Result<std::vector<uint8_t>>& failure : failures) {
        ASSERT_FALSE(failure);
        EXPECT_EQ(failure.errorText(), damagedDeflateText);
    }
    const sys::Result<std::vector<uint8_t>> stored = inflateRaw(storedBlock("ab", true, 0));
    ASSERT_TRUE(stored);
    EXPECT_EQ(*stored, (std::vector<uint8_t>{'a', 'b'}));
}

TEST(Inflate, FailBoundStopsAtTheFirstByteTooMany) {
    const auto source = fixture("source.bin");
    const auto stream = fixture("level6.raw");
    EXPECT_EQ(inflateBoth(stream, {source.size(), Overflow::Fail}), source);
    EXPECT_FALSE(inflateBoth(stream, {source.size() - 1, Overflow::Fail}).has_value());
    EXPECT_FALSE(inflateBoth(stream, {0, Overflow::Fail}).has_value());
}

TEST(Inflate, DiscardBoundKeepsThePrefixAndStillChecksTheTail) {
    const auto source = fixture("source.bin");
    auto stream = fixture("level9.raw");
    for (std::size_t bound : {std::size_t{0}, std::size_t{1}, std::size_t{1000}, source.size() - 1}) {
        auto result = inflateBoth(stream, {bound, Overflow::Discard});
        ASSERT_TRUE(result.has_value()) << bound;
        EXPECT_EQ(*result, std::vector<uint8_t>(source.begin(), source.begin() + bound));
    }
    stream.resize(stream.size() - 3); // damaged tail, far past a bound of 1000 bytes
    EXPECT_FALSE(inflateBoth(stream, {1000, Overflow::Discard}).has_value());
}

TEST(Inflate, FixedBufferKeepsWhatTheBoundKeeps) {
    const auto stream = fixture("level6.zlib");
    for (std::size_t bound : {std::size_t{0}, std::size_t{500}, std::size_t{19563}, std::size_t{30000}}) {
        for (Overflow overflow : {Overflow::Fail, Overflow::Discard}) {
            SCOPED_TRACE(bound);
            auto expected = inflateBoth(stream, {bound, overflow}, true);
            std::vector<uint8_t> buffer(bound + inflateWorkingRoom);
            const sys::Result<std::size_t> stored = inflateZlibInto(stream, buffer, overflow);
            ASSERT_EQ(stored.ok(), expected.has_value());
            if (stored) {
                EXPECT_EQ(std::vector<uint8_t>(buffer.begin(), buffer.begin() + *stored), *expected);
            }
        }
    }
}

// Every prefix and many single-byte changes of real streams: the shipped decoder and the oracle
// must agree on each, whether it decodes or not.
TEST(Inflate, AgreesWithTheReferenceOnDamagedStreams) {
    std::mt19937 random(1234);
    for (const char* name : {"level1.raw", "huffman.raw", "fixed.raw", "flushes.raw"}) {
        SCOPED_TRACE(name);
        const auto stream = fixture(name);
        for (std::size_t cut = 0; cut < stream.size(); cut += 1 + stream.size() / 97) {
            inflateBoth(std::vector<uint8_t>(stream.begin(), stream.begin() + cut));
        }
        for (int i = 0; i < 60; ++i) {
            auto damaged = stream;
            std::size_t at = random() % std::min<std::size_t>(damaged.size(), 600);
            damaged[at] ^= static_cast<uint8_t>(1 + random() % 255);
            inflateBoth(damaged, {1 << 20, Overflow::Fail});
        }
    }
}

} // namespace
} // namespace j2me

/*
 * Packs generated data with the kit's DEFLATE writer and unpacks it with the runtime's decoder,
 * which must return the same bytes. The data comes from generators with fixed seeds, so each run
 * sees the same input and a failure can be repeated. Other tests bound the packed size, pick apart
 * the zlib wrapper, and check the checksums and the code lengths on their own.
 */
#include "tools/datakit/Deflate.h"
#include "runtime/io/Inflate.h"
#include "tools/datakit/Checksums.h"

#include <gtest/gtest.h>

#include <string>

namespace datakit {
namespace {

// Picks words with a linear congruential generator, which gives repetitive text that packs well.
// The final resize may cut the last word short to meet the size exactly.
Bytes textSample(std::size_t size) {
    static const std::string words[] = {"ember ", "gate ",  "of ",     "the ",
                                        "night ", "river ", "stone, ", "falls\n"};
    Bytes out;
    uint32_t state = 7;
    while (out.size() < size) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, so the word is chosen from
        // bits 16 to 18.
        const std::string& word = words[(state >> 16) % 8];
        out.insert(out.end(), word.begin(), word.end());
    }
    out.resize(size);
    return out;
}

// A xorshift generator, whose bytes offer next to nothing to compress. Its seed must not be 0,
// because a zero state would stay zero for good.
Bytes noise(std::size_t size) {
    Bytes out(size);
    uint32_t state = 99;
    for (uint8_t& byte : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = static_cast<uint8_t>(state);
    }
    return out;
}

struct Sample {
    const char* name;
    Bytes bytes;
};

std::vector<Sample> samples() {
    Bytes longRun(70000, 'a');
    Bytes mixed = textSample(50000);
    Bytes tail = noise(30000);
    mixed.insert(mixed.end(), tail.begin(), tail.end());
    return {{"empty", {}},
            {"one byte", {0x42}},
            {"text", textSample(5000)},
            {"noise", noise(3000)},
            {"long run (matches of 258 and stored blocks past 65535)", longRun},
            {"text then noise (block types change)", mixed},
            {"every byte value", [] {
                 Bytes all;
                 // The later rounds repeat the first at a distance of 256, so the sample holds
                 // every literal and also long matches.
                 for (int round = 0; round < 3; ++round) {
                     for (int b = 0; b < 256; ++b) {
                         all.push_back(static_cast<uint8_t>(b));
                     }
                 }
                 return all;
             }()}};
}

TEST(DeflateWriter, EveryBlockChoiceRoundTripsThroughTheRuntimeDecoder) {
    const DeflateOptions choices[] = {
        {BlockChoice::Smallest, true, 16384}, {BlockChoice::Stored, true, 16384},
        {BlockChoice::Fixed, true, 16384},    {BlockChoice::Dynamic, true, 16384},
        {BlockChoice::Dynamic, false, 1000},  {BlockChoice::Smallest, true, 1}};
    for (const Sample& sample : samples()) {
        for (const DeflateOptions& options : choices) {
            Bytes packed = deflateRaw(sample.bytes, options);
            const j2me::sys::Result<std::vector<uint8_t>> unpacked = j2me::inflateRaw(packed);
            ASSERT_TRUE(unpacked) << sample.name << " choice " << int(options.blocks);
            EXPECT_EQ(*unpacked, sample.bytes) << sample.name << " choice " << int(options.blocks);
        }
    }
}

TEST(DeflateWriter, CompressesRepetitiveDataAndNeverGrowsMuchOnNoise) {
    Bytes text = textSample(20000);
    // For 20000 bytes the limit is 6666.
    EXPECT_LT(deflateRaw(text).size(), text.size() / 3);
    Bytes random = noise(20000);
    // Incompressible data falls back to stored blocks: 5 bytes of framing for each block of at
    // most 16384 symbols.
    EXPECT_LE(deflateRaw(random).size(), random.size() + 5 * (random.size() / 16384 + 1));
}

TEST(DeflateWriter, ZlibStreamCarriesAValidHeaderAndTheAdlerChecksum) {
    Bytes text = textSample(4000);
    Bytes stream = zlibCompress(text);
    // Two header bytes and four checksum bytes are the least a stream can have; without this check
    // the trailer's indices could wrap below zero.
    ASSERT_GE(stream.size(), 6u);
    // Zlib requires the first two bytes, read as one big-endian number, to be a multiple of 31:
    // 0x78 0x9C is 30876, or 31 * 996.
    EXPECT_EQ((stream[0] * 256 + stream[1]) % 31, 0);
    EXPECT_EQ(stream[0] & 0x0F, 8); // DEFLATE
    // The Adler-32 trailer is stored high byte first, unlike the CRC in a ZIP record.
    uint32_t trailer = uint32_t(stream[stream.size() - 4]) << 24 | stream[stream.size() - 3] << 16 |
                       stream[stream.size() - 2] << 8 | stream[stream.size() - 1];
    EXPECT_EQ(trailer, adler32(text));
    const j2me::sys::Result<std::vector<uint8_t>> unpacked = j2me::inflateZlib(stream);
    ASSERT_TRUE(unpacked);
    EXPECT_EQ(*unpacked, text);
}

TEST(DeflateWriter, OutputDependsOnlyOnTheInput) {
    Bytes text = textSample(30000);
    EXPECT_EQ(deflateRaw(text), deflateRaw(text));
}

TEST(Checksums, KnownValues) {
    // The check values of the CRC-32 and Adler-32 catalogues for "123456789".
    const std::string digits = "123456789";
    EXPECT_EQ(crc32(asBytes(digits)), 0xCBF43926u);
    EXPECT_EQ(adler32(asBytes(digits)), 0x091E01DEu);
    // Passing the CRC of the first part as the second argument continues it, so the two pieces
    // must give the value of the whole.
    EXPECT_EQ(crc32(asBytes("6789"), crc32(asBytes("12345"))), 0xCBF43926u);
}

// The Kraft sum of a set of code lengths, as a multiple of 2^-limit.
uint64_t kraftSum(const std::vector<uint8_t>& lengths, int limit) {
    // Lengths 1, 2, 3, 3 with a limit of 3 add 4 + 2 + 1 + 1 = 8, which is 2^3 and so a complete
    // code. A length of 0 marks an unused symbol and adds nothing. No length may exceed the limit,
    // or the shift count turns negative.
    uint64_t sum = 0;
    for (uint8_t length : lengths) {
        if (length != 0) {
            sum += uint64_t{1} << (limit - length);
        }
    }
    return sum;
}

TEST(DeflateWriter, PrefixCodesRespectTheLengthLimitAndAreComplete) {
    // Fibonacci frequencies make an unrestricted Huffman code as deep as the alphabet is long.
    std::vector<uint32_t> fibonacci = {1, 1};
    while (fibonacci.size() < 30) {
        fibonacci.push_back(fibonacci[fibonacci.size() - 1] + fibonacci[fibonacci.size() - 2]);
    }
    struct Case {
        std::vector<uint32_t> frequencies;
        int limit;
    };
    // Thirty Fibonacci frequencies would need codes of up to 29 bits, far over both limits. The
    // next two cases have one used symbol and none, and five equal frequencies cannot all get the
    // same length in a complete code.
    const Case cases[] = {
        {fibonacci, 15}, {fibonacci, 7}, {{0, 0, 5, 0}, 15}, {{0, 0, 0}, 7}, {{3, 3, 3, 3, 3}, 7}};
    for (const Case& c : cases) {
        std::vector<uint8_t> lengths = prefixCodeLengths(c.frequencies, c.limit);
        int used = 0;
        for (std::size_t k = 0; k < lengths.size(); ++k) {
            EXPECT_LE(lengths[k], c.limit);
            // Only one direction is required: a symbol of frequency 0 may still get a code, as it
            // must where fewer than two symbols are used.
            EXPECT_TRUE(c.frequencies[k] == 0 || lengths[k] != 0);
            used += lengths[k] != 0;
        }
        EXPECT_GE(used, 2);
        // A larger sum could not be a prefix code, and a smaller one would leave bit patterns that
        // decode to nothing.
        EXPECT_EQ(kraftSum(lengths, c.limit), uint64_t{1} << c.limit);
    }
}

} // namespace
} // namespace datakit

/*
 * Checks the SHA-256 code at three levels: whole digests against published values, the incremental
 * update and finish calls against the one-shot sha256, and the two block compressors against each
 * other. Digests pass through toHex where they are compared with known text. The file case hashes
 * a fixture and also expects a missing path to be named in the error.
 */
#include "runtime/io/Sha256.h"
#include "runtime/io/Sha256Blocks.h"

#include <gtest/gtest.h>

#include <string>

namespace j2me {
namespace {

std::string hashText(const std::string& text) {
    return toHex(sha256(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())));
}

// Test vectors of FIPS 180-4's examples and NIST's SHA-256 test set.
TEST(Sha256, KnownDigests) {
    EXPECT_EQ(hashText(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(hashText("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // These 56 bytes leave no room for the marker byte and the 8-byte length in the first block,
    // so the padding spills into a second.
    EXPECT_EQ(hashText("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
              "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
    EXPECT_EQ(hashText(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

// Lengths around the padding boundary (55, 56, 64 bytes) hashed whole and in two pieces split
// everywhere must agree.
TEST(Sha256, PiecesGiveTheSameDigestAsTheWhole) {
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 200u}) {
        std::vector<uint8_t> data(length);
        for (std::size_t i = 0; i < length; ++i) {
            // 7 is odd, so the bytes at up to 200 positions all differ, and a lost or swapped one
            // changes the digest.
            data[i] = static_cast<uint8_t>(i * 7 + 3);
        }
        const Sha256Digest whole = sha256(data);
        for (std::size_t split = 0; split <= length; ++split) {
            Sha256 hash;
            hash.update(std::span(data).first(split));
            hash.update(std::span(data).subspan(split));
            ASSERT_EQ(hash.finish(), whole) << length << " split at " << split;
        }
    }
}

TEST(Sha256, HashesAFile) {
    // sha256sum tests/runtime/io/fixtures/deflate/source.bin
    const sys::Result<Sha256Digest> digest = sha256File(std::string(VP_IO_FIXTURES) + "/deflate/source.bin");
    ASSERT_TRUE(digest);
    EXPECT_EQ(toHex(*digest), "db297146cc14176c8f44cffaab8426517a26f3ff5e3bae4c2c8ee650b27bb1e2");
    const std::string missing = std::string(VP_IO_FIXTURES) + "/no-such-file";
    const sys::Result<Sha256Digest> unread = sha256File(missing);
    ASSERT_FALSE(unread);
    EXPECT_EQ(unread.errorText(), "cannot read " + missing);
}

} // namespace
} // namespace j2me

namespace j2me::sha256detail {
namespace {

// The processor's SHA instructions and the portable rounds must compress alike.
TEST(Sha256, ShaExtensionsMatchThePortableRounds) {
    // Running the SHA instructions on a processor without them would stop the program, so the case
    // is skipped there.
    if (!hasShaExtensions()) {
        GTEST_SKIP() << "no SHA extensions on this processor";
    }
    std::vector<uint8_t> blocks(64 * 5);
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        blocks[i] = static_cast<uint8_t>(i * 131 + 17);
    }
    // Unequal words make a swapped pair show, and 0xFFFFFFFF makes the additions wrap.
    State portable = {1, 2, 3, 4, 5, 6, 7, 0xFFFFFFFF};
    State accelerated = portable;
    compressBlocksPortable(portable, blocks.data(), 5);
    compressBlocksWithShaExtensions(accelerated, blocks.data(), 5);
    EXPECT_EQ(portable, accelerated);
}

} // namespace
} // namespace j2me::sha256detail

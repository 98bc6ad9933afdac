/*
 * Checks how readResource() chooses its source: a filled table is the only place searched, and the
 * data folder serves when the table is empty.
 */
#include "runtime/io/Resources.h"

#include <gtest/gtest.h>

namespace j2me {
namespace {

const std::string fixtures = VP_IO_FIXTURES;

// The table is process-wide; each case starts from an empty one, also when run in one process.
class Resources : public testing::Test {
protected:
    void SetUp() override {
        resourceTable().clear();
        dataDir().clear();
    }
};

TEST_F(Resources, TableLookupIsExactAndCaseSensitive) {
    resourceTable()["i.png"] = {1, 2, 3};
    resourceTable()["dir/x"] = {4};
    std::vector<uint8_t> out;
    EXPECT_TRUE(readResource("i.png", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_TRUE(readResource("dir/x", out));
    EXPECT_EQ(out, std::vector<uint8_t>{4});
    // A failed read must leave the caller's vector alone, whereas the reads above replaced its
    // contents.
    out = {9};
    EXPECT_FALSE(readResource("I.png", out));
    EXPECT_FALSE(readResource("/i.png", out));
    EXPECT_EQ(out, std::vector<uint8_t>{9});
}

TEST_F(Resources, FilledTableNeverFallsBackToTheFolder) {
    // The folder does hold source.bin, so the read can fail only because the table has an entry,
    // even an unrelated one.
    dataDir() = fixtures + "/deflate";
    resourceTable()["other"] = {1};
    std::vector<uint8_t> out;
    EXPECT_FALSE(readResource("source.bin", out));
}

TEST_F(Resources, EmptyTableReadsTheDataFolder) {
    dataDir() = fixtures;
    std::vector<uint8_t> out;
    ASSERT_TRUE(readResource("deflate/source.bin", out));
    EXPECT_EQ(out.size(), 19563u);
    out = {7};
    EXPECT_FALSE(readResource("deflate/missing.bin", out));
    EXPECT_EQ(out, std::vector<uint8_t>{7});
}

} // namespace
} // namespace j2me

/*
 * Checks where readResource finds its bytes: in the process-wide table as soon as that holds an
 * entry, and in the dataDir() folder only while the table is empty. SetUp clears both before each
 * case, which then fills what it needs, reads by name and compares the bytes or the error text.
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
    sys::Result<std::vector<uint8_t>> out = readResource("i.png");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, (std::vector<uint8_t>{1, 2, 3}));
    out = readResource("dir/x");
    ASSERT_TRUE(out);
    EXPECT_EQ(*out, std::vector<uint8_t>{4});
    for (const char* name : {"I.png", "/i.png"}) {
        const sys::Result<std::vector<uint8_t>> missing = readResource(name);
        ASSERT_FALSE(missing) << name;
        EXPECT_EQ(missing.errorText(), std::string("missing resource ") + name);
    }
}

TEST_F(Resources, FilledTableNeverFallsBackToTheFolder) {
    // The folder does hold source.bin, so the lookup can fail only because one unrelated table
    // entry has switched the folder off.
    dataDir() = fixtures + "/deflate";
    resourceTable()["other"] = {1};
    EXPECT_FALSE(readResource("source.bin"));
}

TEST_F(Resources, EmptyTableReadsTheDataFolder) {
    dataDir() = fixtures;
    const sys::Result<std::vector<uint8_t>> out = readResource("deflate/source.bin");
    ASSERT_TRUE(out);
    EXPECT_EQ(out->size(), 19563u);
    const sys::Result<std::vector<uint8_t>> missing = readResource("deflate/missing.bin");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.errorText(), "missing resource deflate/missing.bin");
}

} // namespace
} // namespace j2me

/*
 * Checks record stores from two sides: through the Java-facing calls, and through the raw bytes
 * found in a save folder. Tests either change a store object and compare the file it leaves, or
 * plant a file and open it as a store. The fixture gives them an empty folder, and the helpers
 * convert literals to Java strings and arrays and match thrown Java exceptions. The order of calls
 * matters because some work is held back: setStoreFiles(nullptr) plays the end of the game, when
 * empty new stores get their files and deleted stores lose theirs.
 */
#include "runtime/rms/RecordStore.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"
#include "runtime/rms/StoreFiles.h"
#include "runtime/sys/Files.h"
#include "tests/runtime/sys/SpecialFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace j2me;

namespace {

using Bytes = std::vector<uint8_t>;

// The length comes from the view, not from a terminator, so a name with a NUL inside arrives
// whole.
Ref<String> javaString(std::u16string_view text) {
    return make<String>(std::u16string(text));
}

Arr<int8_t> javaBytes(const Bytes& bytes) {
    Arr<int8_t> array = newArray<int8_t>(static_cast<int32_t>(bytes.size()));
    // Java bytes are signed, so the copy goes through an unsigned pointer and keeps the bit
    // pattern: 0xAB is stored as the Java byte -85.
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(array->data()));
    return array;
}

// Runs `call` and checks that it raises the Java exception with this class name and message.
void expectJavaException(const std::function<void()>& call, std::string_view className,
                         std::string_view message) {
    try {
        call();
        // Reached only when the call returned normally. The failure is recorded without throwing,
        // so the handler below does not see it and the test goes on to its next case.
        ADD_FAILURE() << "no exception, expected " << className;
    } catch (const JavaThrow& thrown) {
        EXPECT_EQ(thrown.exception->className, className);
        // Both sides are compared over their full length, so an exception without a message has to
        // yield an empty text here.
        EXPECT_EQ(toUtf8(thrown.exception->getMessage()), message);
    }
}

constexpr const char* notFound = "javax.microedition.rms.RecordStoreNotFoundException";

// The save folder sits one level below a root of its own. A name that climbed out of the folder
// would therefore touch the root, where a test can see it.
class RecordStoreTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time apart. Tests within one
        // process share the path, so each has to start from the folder that TearDown removed.
        root = fs::temp_directory_path() / ("vp-rms-" + std::to_string(::getpid()));
        folder = root / "save";
        fs::create_directories(folder);
        setSaveDir(folder.string());
    }
    void TearDown() override {
        // Must come before the folder is removed: dropping the store files writes out stores that
        // are still only in memory, and those writes need the folder.
        setStoreFiles(nullptr);
        fs::remove_all(root);
    }

    Bytes file(const std::string& name) const {
        sys::Result<Bytes> bytes = sys::readWholeFile((folder / name).string());
        // A missing file fails the test but does not stop it. The caller gets no bytes, which then
        // also fails a comparison with real contents.
        EXPECT_TRUE(bytes) << name;
        return bytes ? std::move(bytes).value() : Bytes();
    }
    void writeFile(const std::string& name, const Bytes& bytes) const {
        // The stream is a temporary that closes at the end of this statement, so the bytes are in
        // the file before the next line opens it. An existing file is replaced.
        std::ofstream((folder / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::string> entriesOf(const fs::path& path) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(path)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator promises no order, so the names are sorted to be comparable with a
        // fixed list. Folders and leftover temporary files are listed too, which lets tests prove
        // that none remain.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root;   // holds the save folder and a file beside it
    fs::path folder; // the save folder
};

// "PRMS", version 1, next id, count, then (id, length, data) per record.
const Bytes threeRecordStore = {
    'P', 'R', 'M', 'S', 1, 0, 0, 0, 4,    0,    0, 0, 3, //
    0,   0,   0,   1,   0, 0, 0, 2, 0xAB, 0xCD,          // record 1: two bytes
    0,   0,   0,   2,   0, 0, 0, 0,                      // record 2: empty
    0,   0,   0,   3,   0, 0, 0, 3, 7,    8,    9,       // record 3: three bytes
};

// Creating a store writes nothing by itself, yet later opens and listings must already find it.
// Only the end of the game puts the empty store on disk.
TEST_F(RecordStoreTest, ACreatingOpenKeepsTheEmptyStoreInMemoryUntilTheGameEnds) {
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"save"), true);
    EXPECT_EQ(store->getNumRecords(), 0);
    EXPECT_EQ(store->nextRecordId, 1);
    EXPECT_TRUE(entriesOf(folder).empty());
    // The store exists all the same.
    EXPECT_EQ(RecordStore::openRecordStore(javaString(u"save"), false)->getNumRecords(), 0);
    Arr<Ref<String>> names = RecordStore::listRecordStores();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->length, 1);
    EXPECT_EQ(toUtf8((*names)[0]), "save");

    setStoreFiles(nullptr); // what the runtime does when the game ends
    // Thirteen bytes, a header without records: the magic, the version byte, next id 1 and count
    // 0, both numbers as four bytes with the highest first.
    EXPECT_EQ(file("save"), (Bytes{'P', 'R', 'M', 'S', 1, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST_F(RecordStoreTest, AddedRecordsGetIdsFromOneAndTheFileHoldsThemByteForByte) {
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"save"), true);
    // Offset 1 and length 2 pick 0xAB and 0xCD out of the array. The zeros around them would show
    // up in the file if the range were off by one.
    EXPECT_EQ(store->addRecord(javaBytes({0, 0xAB, 0xCD, 0}), 1, 2), 1);
    EXPECT_EQ(store->addRecord(nullptr, 5, 0), 2); // an empty record does not look at the array
    EXPECT_EQ(store->addRecord(javaBytes({7, 8, 9}), 0, 3), 3);
    // Each add has saved the store already, so the file is complete without ending the game. Three
    // adds leave next id 4 and count 3 in the header.
    EXPECT_EQ(file("save"), threeRecordStore);

    Ref<RecordStore> again = RecordStore::openRecordStore(javaString(u"save"), false);
    ASSERT_EQ(again->getNumRecords(), 3);
    EXPECT_EQ(again->nextRecordId, 4);
    EXPECT_EQ(again->getRecordSize(1), 2);
    EXPECT_EQ(again->getRecordSize(2), 0);
    Arr<int8_t> buffer = newArray<int8_t>(5);
    EXPECT_EQ(again->getRecord(3, buffer, 2), 3);
    // The record was copied to offset 2, so the first two elements keep the zeros of the new
    // array, and the call returned the record's length, not the end position.
    EXPECT_EQ(std::vector<int8_t>(buffer->begin(), buffer->end()), (std::vector<int8_t>{0, 0, 7, 8, 9}));
}

// Names with and without slashes must lead to one and the same store. Otherwise a game that writes
// "//save" would not find its data under "/save", and the folder would hold more than one entry.
TEST_F(RecordStoreTest, LeadingSlashesAreDroppedFromTheName) {
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"//save"), true);
    EXPECT_EQ(store->name, "save");
    store->addRecord(javaBytes({1}), 0, 1);
    EXPECT_EQ(RecordStore::openRecordStore(javaString(u"/save"), false)->getNumRecords(), 1);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"save"});
}

// Each case plants a file and opens it without permission to create. Even an empty file or one
// with a wrong magic counts as an existing store here, only one without records. The next id
// survives whenever the 13 header bytes are whole.
TEST_F(RecordStoreTest, DamagedFilesLoadAsFarAsTheirRecordsAreWhole) {
    struct Case {
        const char* what;
        Bytes bytes;
        int32_t records;
        int32_t nextRecordId;
    };
    const Bytes noMagic = {'P', 'R', 'M', 'X', 1, 0, 0, 0, 4, 0, 0, 0, 0};
    Bytes hugeLength = threeRecordStore;
    // The header takes 13 bytes, record 1 takes 8 + 2 and record 2 takes 8, so record 3 starts at
    // 31. Its id fills bytes 31 to 34, and byte 35 is the highest byte of its length.
    hugeLength[35] = 0xFF; // record 3 claims 0xFF000003 bytes
    const Case cases[] = {
        {"whole", threeRecordStore, 3, 4},
        {"cut inside the third record's data", Bytes(threeRecordStore.begin(), threeRecordStore.end() - 1), 2,
         4},
        {"cut inside the third record's header", Bytes(threeRecordStore.begin(), threeRecordStore.end() - 8),
         2, 4},
        {"header only, count says three", Bytes(threeRecordStore.begin(), threeRecordStore.begin() + 13), 0,
         4},
        {"third record longer than the file", hugeLength, 2, 4},
        {"twelve bytes", Bytes(threeRecordStore.begin(), threeRecordStore.begin() + 12), 0, 1},
        {"empty file", {}, 0, 1},
        {"no magic", noMagic, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeFile("save", c.bytes);
        Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"save"), false);
        EXPECT_EQ(store->getNumRecords(), c.records);
        EXPECT_EQ(store->nextRecordId, c.nextRecordId);
        // Loading drops the broken tail in memory only. The damaged bytes stay on disk until the
        // store is changed.
        EXPECT_EQ(file("save"), c.bytes); // opening an existing file never rewrites it
    }
}

TEST_F(RecordStoreTest, AMissingStoreIsNotFoundAndNotCreated) {
    // The message carries the name after its leading slash was dropped, so "/missing" is reported
    // as "missing".
    expectJavaException([] { RecordStore::openRecordStore(javaString(u"/missing"), false); }, notFound,
                        "missing");
    expectJavaException([] { RecordStore::deleteRecordStore(javaString(u"missing")); }, notFound, "missing");
    EXPECT_TRUE(entriesOf(folder).empty());
}

TEST_F(RecordStoreTest, NamesThatCouldLeaveTheSaveFolderAreRefused) {
    // This file lies beside the save folder and begins with the store magic, so a name that
    // escaped would find something that looks like a store.
    std::ofstream((root / "outside").string()) << "PRMS keep me";
    // Slashes at the front are dropped before the check, which is why "///" ends up as the empty
    // name and "/../outside" is still refused. Two dots are refused anywhere, even in "a..b". The
    // last name is built with an explicit length, as its literal would otherwise end at the NUL.
    const std::pair<std::u16string, std::string> cases[] = {
        {u"", ""},
        {u"///", ""},
        {u"../outside", "../outside"},
        {u"/../outside", "../outside"},
        {u"..", ".."},
        {u".", "."},
        {u"sub/store", "sub/store"},
        {u"sub\\store", "sub\\store"},
        {u"a..b", "a..b"},
        {std::u16string(u"x\0y", 3), std::string("x\0y", 3)},
    };
    for (const auto& [text, message] : cases) {
        SCOPED_TRACE(message);
        const std::u16string& name = text; // a plain reference, which lambdas can capture
        // Creating, opening and deleting are tried with each name, since each of them turns a name
        // into a path. All report the name as not found, so a game sees the same error as for a
        // missing store.
        expectJavaException([&] { RecordStore::openRecordStore(javaString(name), true); }, notFound, message);
        expectJavaException([&] { RecordStore::openRecordStore(javaString(name), false); }, notFound,
                            message);
        expectJavaException([&] { RecordStore::deleteRecordStore(javaString(name)); }, notFound, message);
    }
    EXPECT_TRUE(entriesOf(folder).empty());
    // Nothing was created beside the folder, and the file outside was not deleted. "save" is the
    // save folder itself.
    EXPECT_EQ(entriesOf(root), (std::vector<std::string>{"outside", "save"}));
}

TEST_F(RecordStoreTest, BadArgumentsRaiseTheJavaExceptions) {
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"save"), true);
    // Gives the store one record of three bytes with id 1, which the getRecord calls below try to
    // fit into arrays that are too small.
    store->addRecord(javaBytes({1, 2, 3}), 0, 3);
    const char* index = "java.lang.ArrayIndexOutOfBoundsException";
    const char* nullPointer = "java.lang.NullPointerException";
    const char* invalidId = "javax.microedition.rms.InvalidRecordIDException";
    expectJavaException([] { RecordStore::openRecordStore(nullptr, true); }, nullPointer, "");
    expectJavaException([] { RecordStore::deleteRecordStore(nullptr); }, nullPointer, "");
    expectJavaException([&] { store->getRecordSize(0); }, invalidId, "0");
    expectJavaException([&] { store->getRecord(-7, newArray<int8_t>(3), 0); }, invalidId, "-7");
    expectJavaException([&] { store->getRecord(1, newArray<int8_t>(2), 0); }, index, "0 (length 2)");
    // Three bytes from offset 2 would end at 5, past the array's 4 elements. The message names the
    // offset and the array's length, not the position that was missed.
    expectJavaException([&] { store->getRecord(1, newArray<int8_t>(4), 2); }, index, "2 (length 4)");
    expectJavaException([&] { store->getRecord(1, newArray<int8_t>(4), -1); }, index, "-1 (length 4)");
    expectJavaException([&] { store->getRecord(1, nullptr, 0); }, nullPointer, "");
    // With a length of 1 the null array matters. With a length of 0 it is accepted, as the test of
    // added records shows.
    expectJavaException([&] { store->addRecord(nullptr, 0, 1); }, nullPointer, "");
    expectJavaException([&] { store->addRecord(javaBytes({1, 2}), 1, 2); }, index, "1 (length 2)");
    expectJavaException([&] { store->addRecord(javaBytes({1, 2}), -1, 1); }, index, "-1 (length 2)");
    // Offset plus length exceeds the largest int32_t. A check that added them in 32 bits would
    // wrap to a negative end and let the range pass.
    expectJavaException([&] { store->addRecord(javaBytes({1, 2}), 1, 0x7FFFFFFF); }, index, "1 (length 2)");
    // None of the failed calls changed the store.
    EXPECT_EQ(store->getNumRecords(), 1);
    // A refused add must not use up an id either: the next record still gets 2.
    EXPECT_EQ(store->nextRecordId, 2);
    EXPECT_EQ(RecordStore::openRecordStore(javaString(u"save"), false)->getNumRecords(), 1);
}

TEST_F(RecordStoreTest, AFailedSaveKeepsTheOldFileAndTheRecordInTheObject) {
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"save"), true);
    store->addRecord(javaBytes({1}), 0, 1);
    const Bytes before = file("save");
    // Saving goes through "save.tmp" first. A folder of that name blocks this step, so the save
    // fails before the real file is touched.
    fs::create_directory(folder / "save.tmp"); // the temporary file cannot be created
    expectJavaException([&] { store->addRecord(javaBytes({2}), 0, 1); },
                        "javax.microedition.rms.RecordStoreException", "save failed");
    EXPECT_EQ(file("save"), before);
    // The failed add still counts in the object: two records in memory against one in the file,
    // and id 2 is taken. A caller that catches the exception holds a store that is ahead of its
    // file.
    EXPECT_EQ(store->getNumRecords(), 2);
    EXPECT_EQ(store->nextRecordId, 3);
}

// A save record pointed at a FIFO or a device is no file to replace: it reads as missing, a
// save fails as any failed save does (the game shows its save-failure screen), the log says why,
// and the special file stays.
TEST_F(RecordStoreTest, ASaveRecordAtASpecialFileFailsAndIsLeftAlone) {
    struct Lines final : LogSink {
        void logLine(std::string_view text) override { lines.emplace_back(text); }
        std::vector<std::string> lines;
    } log;
    // The sink is a local object, so it is taken out again below, before it goes out of scope.
    setLogSink(&log);
    ASSERT_FALSE(vpspecial::makeFifo(folder, "1").empty());
    const std::string device = vpspecial::makeNullDevice(root, "device");
    ASSERT_FALSE(device.empty());
    // The second record is a link inside the save folder to a device outside it. Replacing the
    // path would destroy the link, and writing through it would reach the device; both are checked
    // afterwards.
    fs::create_symlink(device, folder / "2");
    for (std::u16string_view name : {u"1", u"2"}) {
        // Opening with permission to create succeeds, because the special file reads as missing.
        // The failure comes only when a record has to be saved.
        Ref<RecordStore> store = RecordStore::openRecordStore(javaString(name), true);
        expectJavaException(
            [&] {
                store->addRecord(javaBytes({1, 2}), 0, 2);
            },
            "javax.microedition.rms.RecordStoreException", "save failed");
    }
    setLogSink(nullptr);
    EXPECT_TRUE(vpspecial::isFifo((folder / "1").string()));
    EXPECT_TRUE(fs::is_symlink(folder / "2"));
    EXPECT_TRUE(vpspecial::isCharDevice(device));
    // Exactly one line for each record, in the order of the loop, although each store was first
    // opened and then written.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"save record " + (folder / "1").string() +
                                            " is a FIFO, not a regular file: left alone",
                                        "save record " + (folder / "2").string() +
                                            " is a character device, not a regular file: left alone"}));
}

// Follows a store through deletion and renewal. The delete hides it from the game at once, but its
// file goes only when a new store is saved over it or the game ends, so a game cut off between the
// two steps still has its old progress.
TEST_F(RecordStoreTest, ADeletedStoresFileStaysUntilTheStoreIsWrittenAgainOrTheGameEnds) {
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"save"), true);
    store->addRecord(javaBytes({1}), 0, 1);
    const Bytes oldProgress = file("save");

    // The game's save: delete, create anew, add the record. Until the last step the old file stays.
    RecordStore::deleteRecordStore(javaString(u"/save"));
    EXPECT_EQ(file("save"), oldProgress);
    // With no store to name, the listing is null and not an empty array, so callers have to test
    // for it.
    EXPECT_EQ(RecordStore::listRecordStores(), nullptr);
    expectJavaException([] { RecordStore::openRecordStore(javaString(u"save"), false); }, notFound, "save");
    expectJavaException([] { RecordStore::deleteRecordStore(javaString(u"save")); }, notFound, "save");
    Ref<RecordStore> fresh = RecordStore::openRecordStore(javaString(u"save"), true);
    EXPECT_EQ(fresh->getNumRecords(), 0);
    // The new empty store lives in memory only. Writing it here would replace the old progress
    // with nothing.
    EXPECT_EQ(file("save"), oldProgress);
    fresh->addRecord(javaBytes({7, 7}), 0, 2);
    EXPECT_EQ(RecordStore::openRecordStore(javaString(u"save"), false)->getRecordSize(1), 2);
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"save"});

    // The old object keeps its records and writes them all again on its next change.
    store->addRecord(javaBytes({2}), 0, 1);
    EXPECT_EQ(RecordStore::openRecordStore(javaString(u"save"), false)->getNumRecords(), 2);

    // A store the game deleted and never wrote again is gone once the game ends, and so is one it
    // created empty and deleted.
    RecordStore::deleteRecordStore(javaString(u"save"));
    RecordStore::openRecordStore(javaString(u"brief"), true);
    RecordStore::deleteRecordStore(javaString(u"brief"));
    // "brief" never reached the disk, so only the file of the deleted "save" is left to clean up.
    EXPECT_EQ(entriesOf(folder), std::vector<std::string>{"save"});
    setStoreFiles(nullptr);
    EXPECT_TRUE(entriesOf(folder).empty());
}

TEST_F(RecordStoreTest, ListingReadsOnlyTheStartOfEachFile) {
    // A sound font of 30 GB beside the saves (sparse: it takes no disk space) and a pipe, which
    // would block a reader.
    writeFile("soundfont.sf2", {});
    // Truncate lengthens the file here. The shift is done in long long because 30 * 2^30 bytes do
    // not fit in 32 bits.
    ASSERT_EQ(::truncate((folder / "soundfont.sf2").c_str(), 30LL << 30), 0);
    ASSERT_EQ(::mkfifo((folder / "pipe").c_str(), 0600), 0);
    writeFile("1", threeRecordStore);
    const auto start = std::chrono::steady_clock::now();
    Arr<Ref<String>> names = RecordStore::listRecordStores();
    // The bound is loose on purpose for slow machines; reading 30 GB or waiting on a pipe without
    // a writer would still exceed it.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->length, 1);
    EXPECT_EQ(toUtf8((*names)[0]), "1");
    // A huge file that begins as a store is too large to be one, and no memory is taken for it.
    writeFile("huge", threeRecordStore);
    ASSERT_EQ(::truncate((folder / "huge").c_str(), 30LL << 30), 0);
    // Unlike a damaged store, which opens with the records that are whole, a file over the size
    // limit is reported as not found.
    expectJavaException([] { RecordStore::openRecordStore(javaString(u"huge"), false); }, notFound, "huge");
}

TEST_F(RecordStoreTest, ListingNamesTheStoreFilesInByteOrder) {
    EXPECT_EQ(RecordStore::listRecordStores(), nullptr);
    writeFile("notastore", {'P', 'R', 'X', 'S'});
    writeFile("short", {'P', 'R', 'M'});
    // A folder cannot be a store, and neither can a file with a wrong fourth byte of magic or
    // fewer than four bytes, so the listing stays null.
    fs::create_directory(folder / "folder");
    EXPECT_EQ(RecordStore::listRecordStores(), nullptr);

    writeFile("PRMS-only", {'P', 'R', 'M', 'S'}); // four bytes are enough to be listed
    for (const char16_t* name : {u"b", u"s\u00e4ve", u"a", u"Z"}) {
        // These four exist only in memory, while "PRMS-only" exists only as a file. The listing
        // has to merge both kinds before it sorts.
        RecordStore::openRecordStore(javaString(name), true);
    }
    Arr<Ref<String>> names = RecordStore::listRecordStores();
    ASSERT_NE(names, nullptr);
    std::vector<std::u16string> listed;
    for (const Ref<String>& name : *names) {
        listed.push_back(name->text());
    }
    // Sorted by byte value and not by alphabet: 'P' is 0x50, 'Z' 0x5A and 'a' 0x61, so capitals
    // come first.
    EXPECT_EQ(listed, (std::vector<std::u16string>{u"PRMS-only", u"Z", u"a", u"b", u"s\u00e4ve"}));
}

TEST_F(RecordStoreTest, MegabytesOfDataComeBackWholeInRecordsOfTheGamesSize) {
    constexpr int32_t recordLimit = 786432;
    // 5,255,225 bytes, deliberately no multiple of the limit: six full records and a seventh of
    // 536,633 bytes.
    constexpr int32_t total = 5 * 1024 * 1024 + 12345;
    Bytes data(total);
    uint32_t state = 12345;
    for (uint8_t& byte : data) {
        // Unsigned arithmetic wraps, so the fixed start value yields the same bytes in each run.
        // Varied data makes a swapped or shifted block visible in the comparison.
        state = state * 1103515245u + 12345u;
        byte = static_cast<uint8_t>(state >> 16);
    }
    Arr<int8_t> javaData = javaBytes(data);
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"big"), true);
    for (int32_t offset = 0; offset < total; offset += recordLimit) {
        store->addRecord(javaData, offset, std::min(recordLimit, total - offset));
    }

    Ref<RecordStore> loaded = RecordStore::openRecordStore(javaString(u"big"), false);
    // Division rounded up: (5,255,225 + 786,431) / 786,432 gives 7.
    ASSERT_EQ(loaded->getNumRecords(), (total + recordLimit - 1) / recordLimit);
    Arr<int8_t> readBack = newArray<int8_t>(total);
    int32_t offset = 0;
    for (int32_t id = 1; id <= loaded->getNumRecords(); ++id) {
        // Ids run from 1 without gaps, as nothing was deleted. Each call returns the record's
        // length, which is where the next one begins.
        offset += loaded->getRecord(id, readBack, offset);
    }
    EXPECT_EQ(offset, total);
    EXPECT_TRUE(std::equal(data.begin(), data.end(), reinterpret_cast<uint8_t*>(readBack->data())));
}

TEST_F(RecordStoreTest, MemoryStoresKeepTheSameBytesAndLeaveTheDiskAlone) {
    MemoryStoreFiles memory;
    // From here on, stores go into this object's map and no longer into the save folder, which
    // must still be empty at the end.
    setStoreFiles(&memory);
    Ref<RecordStore> store = RecordStore::openRecordStore(javaString(u"/save"), true);
    store->addRecord(javaBytes({0, 0xAB, 0xCD, 0}), 1, 2);
    store->addRecord(nullptr, 0, 0);
    store->addRecord(javaBytes({7, 8, 9}), 0, 3);
    // The key is the name without its slash, and the bytes are the same as in a file, so both
    // kinds of storage share one format.
    EXPECT_EQ(memory.memoryStores.at("save"), threeRecordStore);

    // Planted directly in the map: bytes without the magic are not listed, just as with files.
    memory.memoryStores["other"] = {'n', 'o', 'p', 'e'};
    memory.memoryStores["1"] = threeRecordStore;
    Arr<Ref<String>> names = RecordStore::listRecordStores();
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(names->length, 2);
    EXPECT_EQ(toUtf8((*names)[0]), "1");
    EXPECT_EQ(toUtf8((*names)[1]), "save");
    EXPECT_EQ(RecordStore::openRecordStore(javaString(u"1"), false)->getNumRecords(), 3);

    RecordStore::deleteRecordStore(javaString(u"save"));
    // The entry is gone as soon as the store is deleted, while a file would stay until the next
    // save or the end of the game.
    EXPECT_EQ(memory.memoryStores.count("save"), 0u);
    expectJavaException([] { RecordStore::openRecordStore(javaString(u"save"), false); }, notFound, "save");
    EXPECT_TRUE(entriesOf(folder).empty());
}

} // namespace

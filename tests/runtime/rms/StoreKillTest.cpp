// A writer process is killed at pseudo-random moments while it keeps adding records to a store, or
// while it keeps replacing its progress as the game saves; after every kill the store on disk must
// be a whole store that some completed change left, never a mixture, a torn file or no progress.

#include "runtime/lang/String.h"
#include "runtime/rms/RecordStore.h"
#include "runtime/rms/StoreFiles.h"
#include "runtime/rms/StoreFormat.h"
#include "runtime/sys/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace j2me;

namespace {

// Record `id` always holds the same bytes, of a length between 1 and 48 KiB, so any state of the
// store can be checked without knowing which write it came from.
std::vector<uint8_t> recordContents(int32_t id) {
    std::minstd_rand generator(static_cast<uint32_t>(id));
    std::vector<uint8_t> bytes(1 + generator() % (48 * 1024));
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(generator());
    }
    return bytes;
}

[[noreturn]] void keepAddingRecords(const std::string& folder) {
    setSaveDir(folder);
    Ref<RecordStore> store = RecordStore::openRecordStore(make<String>(u"kill"), true);
    for (int round = 0; round < 100000; ++round) {
        const std::vector<uint8_t> bytes = recordContents(store->nextRecordId);
        Arr<int8_t> data = newArray<int8_t>(static_cast<int32_t>(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(data->data()));
        store->addRecord(data, 0, data->length);
    }
    ::_exit(0);
}

// The number of records when the bytes are exactly what a store with records 1..n looks like.
int32_t wholeStoreRecordCount(const std::vector<uint8_t>& bytes) {
    const StoreContents store = decodeStoreFile(bytes);
    std::vector<Record> expected;
    for (int32_t id = 1; id <= static_cast<int32_t>(store.records.size()); ++id) {
        expected.push_back({id, recordContents(id)});
    }
    const auto count = static_cast<int32_t>(expected.size());
    return encodeStoreFile(count + 1, expected) == bytes ? count : -1;
}

TEST(StoreKillTest, AKilledWriterLeavesTheOldStoreOrTheNewOneNeverADamagedOne) {
    const fs::path folder = fs::temp_directory_path() / ("vp-kill-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const std::string storePath = (folder / "kill").string();
    std::mt19937 killMoments(20240601);
    int32_t lastCount = 0;
    int killsDuringAWrite = 0;

    for (int kill = 0; kill < 200; ++kill) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            keepAddingRecords(folder.string());
        }
        ::usleep(killMoments() % 4000);
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);

        killsDuringAWrite += fs::exists(storePath + ".tmp") ? 1 : 0;
        const sys::Result<std::vector<uint8_t>> bytes = sys::readWholeFile(storePath);
        if (!bytes) {
            ASSERT_EQ(lastCount, 0) << "the store vanished after kill " << kill;
            continue;
        }
        const int32_t count = wholeStoreRecordCount(*bytes);
        ASSERT_GE(count, lastCount) << "damaged or older store after kill " << kill;
        lastCount = count;
        if (count > 40) { // keep every rewrite short: start over with no store
            fs::remove(storePath);
            lastCount = 0;
        }
    }
    fs::remove_all(folder);
    RecordProperty("killsDuringAWrite", killsDuringAWrite);
}

// The progress of save number `generation`: the number itself, then bytes that follow from it, of
// a length between 4 and 20 KiB.
std::vector<uint8_t> progress(uint32_t generation) {
    std::minstd_rand generator(generation);
    std::vector<uint8_t> bytes(4 + generator() % (20 * 1024));
    for (uint8_t& byte : bytes) {
        byte = static_cast<uint8_t>(generator());
    }
    for (int shift = 0; shift < 4; ++shift) {
        bytes[static_cast<std::size_t>(shift)] = static_cast<uint8_t>(generation >> (24 - 8 * shift));
    }
    return bytes;
}

// The game's save as its code runs it: list the stores, delete "1" when it is listed, create it
// anew and add the progress as its one record.
void saveAsTheGameDoes(uint32_t generation) {
    Ref<String> name = make<String>(u"1");
    Arr<Ref<String>> stores = RecordStore::listRecordStores();
    if (stores) {
        for (const Ref<String>& store : *stores) {
            if (store->equals(name)) {
                RecordStore::deleteRecordStore(name);
                break;
            }
        }
    }
    const std::vector<uint8_t> bytes = progress(generation);
    Arr<int8_t> data = newArray<int8_t>(static_cast<int32_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), reinterpret_cast<uint8_t*>(data->data()));
    RecordStore::openRecordStore(name, true)->addRecord(data, 0, data->length);
}

// The generation of the progress in the store's bytes, or 0 when they are not exactly one whole
// save.
uint32_t savedGeneration(const std::vector<uint8_t>& bytes) {
    const StoreContents store = decodeStoreFile(bytes);
    if (store.records.size() != 1 || store.records[0].data.size() < 4) {
        return 0;
    }
    const std::vector<uint8_t>& data = store.records[0].data;
    const uint32_t generation =
        uint32_t{data[0]} << 24 | uint32_t{data[1]} << 16 | uint32_t{data[2]} << 8 | data[3];
    return encodeStoreFile(2, {{1, progress(generation)}}) == bytes ? generation : 0;
}

[[noreturn]] void keepSaving(const std::string& folder, uint32_t generation) {
    setSaveDir(folder);
    for (int round = 0; round < 100000; ++round) {
        saveAsTheGameDoes(++generation);
    }
    ::_exit(0);
}

TEST(StoreKillTest, AKillDuringTheGamesSaveLeavesTheOldProgressOrTheNew) {
    const fs::path folder = fs::temp_directory_path() / ("vp-kill-save-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    setSaveDir(folder.string());
    saveAsTheGameDoes(1);
    setSaveDir("");
    const std::string storePath = (folder / "1").string();
    std::mt19937 killMoments(20261215);
    uint32_t lastGeneration = 1;

    for (int kill = 0; kill < 200; ++kill) {
        const pid_t writer = ::fork();
        ASSERT_GE(writer, 0);
        if (writer == 0) {
            keepSaving(folder.string(), lastGeneration);
        }
        ::usleep(killMoments() % 6000);
        ::kill(writer, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(writer, &status, 0), writer);

        const sys::Result<std::vector<uint8_t>> read = sys::readWholeFile(storePath);
        ASSERT_TRUE(read) << "no progress after kill " << kill;
        const std::vector<uint8_t>& bytes = *read;
        const uint32_t generation = savedGeneration(bytes);
        ASSERT_GE(generation, lastGeneration)
            << "lost or older progress after kill " << kill << " (" << bytes.size() << " bytes)";
        lastGeneration = generation;
    }
    fs::remove_all(folder);
}

} // namespace

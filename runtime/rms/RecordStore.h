#pragma once
// javax.microedition.rms.RecordStore: a store is loaded whole when opened and written whole after
// every added record, so the file always holds the state after the last successful change. (The
// save folder holds back deleting a store's file and writing a store without records until the
// store is written again or the game ends, so that replacing a store never leaves neither file.)
// There is no cache of open stores and no close step: two objects for one name are independent,
// and the last one written wins.

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/rms/StoreFormat.h"

#include <string>
#include <vector>

namespace j2me {

class RecordStore final : public Object {
public:
    explicit RecordStore(std::string storeName) : name(std::move(storeName)) {}

    static Ref<RecordStore> openRecordStore(Ref<String> name, bool createIfNecessary);
    static void deleteRecordStore(Ref<String> name);
    // The names of all stores in byte order, or null when there are none.
    static Arr<Ref<String>> listRecordStores();

    int32_t addRecord(Arr<int8_t> data, int32_t offset, int32_t numBytes);
    int32_t getRecordSize(int32_t recordId);
    int32_t getRecord(int32_t recordId, Arr<int8_t> buffer, int32_t offset);
    int32_t getNumRecords() const { return static_cast<int32_t>(records.size()); }

    std::string name; // UTF-8, leading '/' removed
    std::vector<Record> records;
    int32_t nextRecordId = 1;

private:
    const Record& findRecord(int32_t recordId) const;
    void saveStore();
};

} // namespace j2me

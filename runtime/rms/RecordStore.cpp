/*
 * Keeps a named list of byte records in memory and writes it to the save folder as one file.
 * Opening decodes the whole file into the object, reads are served from memory, and adding a
 * record encodes and writes the whole store again. Names pass through the same check before they
 * reach the file functions, and failures are raised as the Java exceptions named below.
 */
#include "runtime/rms/RecordStore.h"

#include "runtime/lang/Exceptions.h"
#include "runtime/rms/StoreFiles.h"

#include <algorithm>
#include <cstring>

namespace j2me {

namespace {

constexpr const char* notFoundException = "javax.microedition.rms.RecordStoreNotFoundException";
constexpr const char* storeException = "javax.microedition.rms.RecordStoreException";
constexpr const char* invalidIdException = "javax.microedition.rms.InvalidRecordIDException";

// The store name as it is kept and named on disk: UTF-8 without leading slashes. A name that
// could reach outside the save folder is refused as a store that does not exist.
std::string storeNameOf(const Ref<String>& javaName) {
    if (!javaName) {
        throwNullPointer();
    }
    std::string name = toUtf8(javaName);
    // "//scores" becomes "scores". A name of slashes alone has no other character to find, so the
    // whole of it is erased and the check below sees an empty name.
    name.erase(0, name.find_first_not_of('/'));
    if (!isSafeStoreName(name)) {
        raise(notFoundException, name);
    }
    return name;
}

// UTF-8 to UTF-16, the inverse of toUtf8 for the names it makes (each unit of one to three
// bytes); four-byte sequences become surrogate pairs and stray bytes U+FFFD.
std::u16string decodeUtf8(std::string_view bytes) {
    std::u16string text;
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[at]);
        const int length = lead < 0x80           ? 1
                           : (lead >> 5) == 0x6  ? 2
                           : (lead >> 4) == 0xE  ? 3
                           : (lead >> 3) == 0x1E ? 4
                                                 : 0;
        // Testing the length first keeps the loop below from reading past the end of a cut-off
        // sequence.
        bool whole = length > 0 && at + length <= bytes.size();
        // The mask strips the length marker from the lead byte: 0x1F for two bytes, 0x0F for three
        // and 0x07 for four. C3 A9 thus gives 3 << 6 | 0x29, which is U+00E9.
        uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
        for (int i = 1; whole && i < length; ++i) {
            const auto next = static_cast<unsigned char>(bytes[at + i]);
            whole = (next & 0xC0) == 0x80;
            code = code << 6 | (next & 0x3F);
        }
        if (!whole || code > 0x10FFFF) {
            text.push_back(u'\uFFFD');
            // Only the lead byte is skipped, so a valid character right after a broken sequence is
            // still decoded.
            ++at;
            continue;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600 here, which splits into the units D83D and DE00.
            code -= 0x10000;
            text.push_back(static_cast<char16_t>(0xD800 | (code >> 10)));
            text.push_back(static_cast<char16_t>(0xDC00 | (code & 0x3FF)));
        } else {
            text.push_back(static_cast<char16_t>(code));
        }
        at += static_cast<std::size_t>(length);
    }
    return text;
}

} // namespace

Ref<RecordStore> RecordStore::openRecordStore(Ref<String> name, bool createIfNecessary) {
    Ref<RecordStore> store = make<RecordStore>(storeNameOf(name));
    std::vector<uint8_t> bytes;
    if (!storeFiles().readStoreFile(store->name, bytes)) {
        if (!createIfNecessary) {
            raise(notFoundException, store->name);
        }
        // An empty store is written at once, so it can be listed and reopened before it has any
        // record; if that write fails, the call raises and returns no store.
        store->saveStore();
        return store;
    }
    StoreContents contents = decodeStoreFile(bytes);
    store->nextRecordId = contents.nextRecordId;
    store->records = std::move(contents.records);
    return store;
}

void RecordStore::deleteRecordStore(Ref<String> name) {
    const std::string storeName = storeNameOf(name);
    if (!storeFiles().deleteStoreFile(storeName)) {
        raise(notFoundException, storeName);
    }
}

Arr<Ref<String>> RecordStore::listRecordStores() {
    std::vector<std::string> names = storeFiles().listStoreFiles();
    // Names that openRecordStore would refuse are left out, so the list does not offer stores that
    // cannot be opened by name.
    std::erase_if(names, [](const std::string& name) { return !isSafeStoreName(name); });
    if (names.empty()) {
        // Having no stores is reported as a null array, not an empty one.
        return nullptr;
    }
    // std::string compares its chars as unsigned bytes.
    std::sort(names.begin(), names.end());
    Arr<Ref<String>> list = newArray<Ref<String>>(static_cast<int32_t>(names.size()));
    for (std::size_t i = 0; i < names.size(); ++i) {
        list->data()[i] = make<String>(decodeUtf8(names[i]));
    }
    return list;
}

int32_t RecordStore::addRecord(Arr<int8_t> data, int32_t offset, int32_t numBytes) {
    Record record;
    // With a count of zero the array is not looked at, so null data is accepted and an empty
    // record is added.
    if (numBytes > 0) {
        if (!data) {
            throwNullPointer();
        }
        // The sum is taken in 64 bits, as a large offset plus the count could overflow 32. Offset
        // 6 with 5 bytes needs a length of 11, so an array of 10 is refused.
        if (offset < 0 || int64_t{offset} + numBytes > data->length) {
            throwArrayIndex(offset, data->length);
        }
        const auto* first = reinterpret_cast<const uint8_t*>(data->data() + offset);
        record.data.assign(first, first + numBytes);
    }
    record.id = nextRecordId;
    // The counter moves on before the save, so the file holds the next free id and a reopened
    // store does not hand out this one again.
    nextRecordId = iadd(nextRecordId, 1);
    records.push_back(std::move(record));
    saveStore();
    return records.back().id;
}

// Searches from the front by id, since an id is not an index. The reference points into the
// records vector, so it must not be kept across addRecord, which may move the elements.
const Record& RecordStore::findRecord(int32_t recordId) const {
    auto found = std::find_if(records.begin(), records.end(),
                              [recordId](const Record& record) { return record.id == recordId; });
    if (found == records.end()) {
        raise(invalidIdException, std::to_string(recordId));
    }
    return *found;
}

int32_t RecordStore::getRecordSize(int32_t recordId) {
    return static_cast<int32_t>(findRecord(recordId).data.size());
}

int32_t RecordStore::getRecord(int32_t recordId, Arr<int8_t> buffer, int32_t offset) {
    // The id is checked before the buffer, so an unknown id is the error raised even when the
    // buffer is null.
    const Record& record = findRecord(recordId);
    if (!buffer) {
        throwNullPointer();
    }
    const auto size = static_cast<int32_t>(record.data.size());
    // The whole record must fit behind the offset; nothing is copied in part.
    if (offset < 0 || int64_t{offset} + size > buffer->length) {
        throwArrayIndex(offset, buffer->length);
    }
    // An empty vector may have a null data pointer, which memcpy must not be given even for zero
    // bytes.
    if (size > 0) {
        std::memcpy(buffer->data() + offset, record.data.data(), record.data.size());
    }
    return size;
}

// Each save writes all records, so its cost grows with the store and not with the change.
void RecordStore::saveStore() {
    if (!storeFiles().writeStoreFile(name, encodeStoreFile(nextRecordId, records))) {
        raise(storeException, "save failed");
    }
}

} // namespace j2me

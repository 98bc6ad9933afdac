/*
 * Converts between a store's records and the bytes of its file. Encoding adds up the exact size
 * first and then fills a buffer of that size through StoreWriter; decoding walks the same layout
 * with a moving position and checks what remains before each read. Both directions rely on the
 * same field order and header sizes, so a change of layout must be made in both.
 */
#include "runtime/rms/StoreFormat.h"

#include <algorithm>
#include <cstring>

namespace j2me {

namespace {

constexpr uint8_t storeMagic[4] = {'P', 'R', 'M', 'S'};
constexpr uint8_t storeVersion = 1;
constexpr std::size_t recordHeaderSize = 8;

// The caller makes sure four bytes are there. Bytes 0, 0, 1, 2 give 1 * 256 + 2 = 258.
uint32_t readBigEndian32(std::span<const uint8_t> bytes, std::size_t at) {
    return uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 | uint32_t{bytes[at + 2]} << 8 |
           uint32_t{bytes[at + 3]};
}

// Fills a buffer sized in advance; the position only moves forward.
class StoreWriter {
public:
    explicit StoreWriter(std::size_t size) : bytes_(size) {}
    void putBigEndian32(uint32_t value) {
        const uint8_t four[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                                 static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        put(four);
    }
    // Does not check the space left, so the size given to the constructor must cover everything
    // put.
    void put(std::span<const uint8_t> data) {
        // An empty span may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!data.empty()) {
            std::memcpy(bytes_.data() + position_, data.data(), data.size());
            position_ += data.size();
        }
    }
    std::vector<uint8_t> take() { return std::move(bytes_); }

private:
    std::vector<uint8_t> bytes_;
    std::size_t position_ = 0;
};

} // namespace

bool hasStoreMagic(std::span<const uint8_t> bytes) {
    return bytes.size() >= 4 && std::equal(storeMagic, storeMagic + 4, bytes.begin());
}

StoreContents decodeStoreFile(std::span<const uint8_t> bytes) {
    StoreContents store;
    if (bytes.size() < storeHeaderSize || !hasStoreMagic(bytes)) {
        return store;
    }
    // The magic fills bytes 0 to 3 and the version byte 4, so the next id starts at 5, the count
    // at 9 and the records at 13.
    store.nextRecordId = static_cast<int32_t>(readBigEndian32(bytes, 5));
    const uint32_t count = readBigEndian32(bytes, 9);
    std::size_t position = storeHeaderSize;
    // The count is only an upper bound: a file cut short keeps the records that are whole.
    for (uint32_t index = 0; index < count; ++index) {
        // `position` never passes the end, so this subtraction cannot wrap.
        if (bytes.size() - position < recordHeaderSize) {
            break;
        }
        const auto id = static_cast<int32_t>(readBigEndian32(bytes, position));
        const uint32_t length = readBigEndian32(bytes, position + 4);
        position += recordHeaderSize;
        // Comparing with the remainder avoids adding an untrusted length to `position`; a length
        // of 100 with 40 bytes left ends the list here.
        if (bytes.size() - position < length) {
            break;
        }
        store.records.push_back(
            {id, std::vector<uint8_t>(bytes.begin() + position, bytes.begin() + position + length)});
        position += length;
    }
    return store;
}

std::vector<uint8_t> encodeStoreFile(int32_t nextRecordId, const std::vector<Record>& records) {
    // Records of 5 and 0 bytes give 13 + (8 + 5) + (8 + 0) = 34.
    std::size_t size = storeHeaderSize;
    for (const Record& record : records) {
        size += recordHeaderSize + record.data.size();
    }
    StoreWriter out(size);
    out.put(storeMagic);
    out.put(std::span(&storeVersion, 1));
    out.putBigEndian32(static_cast<uint32_t>(nextRecordId));
    out.putBigEndian32(static_cast<uint32_t>(records.size()));
    for (const Record& record : records) {
        out.putBigEndian32(static_cast<uint32_t>(record.id));
        out.putBigEndian32(static_cast<uint32_t>(record.data.size()));
        out.put(record.data);
    }
    return out.take();
}

} // namespace j2me

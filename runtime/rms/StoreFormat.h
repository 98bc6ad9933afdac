#pragma once
// The record store file: "PRMS", a version byte (written as 1, never read), the next record id,
// the record count, then each record as id, data length and data. Every integer is 4 bytes,
// big-endian.

#include <cstdint>
#include <span>
#include <vector>

namespace j2me {

struct Record {
    int32_t id = 0;
    std::vector<uint8_t> data;
};

struct StoreContents {
    int32_t nextRecordId = 1;
    std::vector<Record> records;
};

inline constexpr std::size_t storeHeaderSize = 13;
inline constexpr std::size_t storeMagicSize = 4;

// True when the bytes begin with the store magic.
bool hasStoreMagic(std::span<const uint8_t> bytes);

// Reads a store file as far as its records are whole: a record whose header or data is cut off
// ends the list without an error. Bytes that are too short for the header or lack the magic give
// an empty store (next id 1, no records).
StoreContents decodeStoreFile(std::span<const uint8_t> bytes);

std::vector<uint8_t> encodeStoreFile(int32_t nextRecordId, const std::vector<Record>& records);

} // namespace j2me

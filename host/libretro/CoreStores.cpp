#include "host/libretro/CoreStores.h"

#include <algorithm>

namespace j2mehost {

namespace {

// The game keeps its progress in one small store; more than this many is a damaged state.
constexpr uint32_t maxStores = 64;

void putNumber(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Takes fixed-width little-endian numbers and runs of bytes off the front; false once short.
class PartReader {
public:
    explicit PartReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    bool number(int count, uint64_t& value) {
        if (bytes_.size() < static_cast<std::size_t>(count)) {
            return false;
        }
        value = 0;
        for (int i = 0; i < count; ++i) {
            value |= static_cast<uint64_t>(bytes_[static_cast<std::size_t>(i)]) << (8 * i);
        }
        bytes_ = bytes_.subspan(static_cast<std::size_t>(count));
        return true;
    }
    bool take(uint64_t count, std::span<const uint8_t>& part) {
        if (bytes_.size() < count) {
            return false;
        }
        part = bytes_.first(static_cast<std::size_t>(count));
        bytes_ = bytes_.subspan(static_cast<std::size_t>(count));
        return true;
    }
    bool atEnd() const { return bytes_.empty(); }

private:
    std::span<const uint8_t> bytes_;
};

} // namespace

CoreStores::Contents& CoreStores::copy() {
    if (!copy_) {
        copy_.emplace();
        for (const std::string& name : files_.listStoreFiles()) {
            std::vector<uint8_t> bytes;
            if (files_.readStoreFile(name, bytes)) {
                copy_->insert_or_assign(name, std::move(bytes));
            }
        }
    }
    return *copy_;
}

bool CoreStores::readStoreFile(std::string_view name, std::vector<uint8_t>& out) {
    return files_.readStoreFile(name, out);
}

bool CoreStores::writeStoreFile(std::string_view name, std::span<const uint8_t> bytes) {
    Contents& stores = copy();
    if (!files_.writeStoreFile(name, bytes)) {
        return false;
    }
    stores.insert_or_assign(std::string(name), std::vector<uint8_t>(bytes.begin(), bytes.end()));
    return true;
}

bool CoreStores::deleteStoreFile(std::string_view name) {
    Contents& stores = copy();
    if (!files_.deleteStoreFile(name)) {
        return false;
    }
    if (auto found = stores.find(name); found != stores.end()) {
        stores.erase(found);
    }
    return true;
}

std::vector<std::string> CoreStores::listStoreFiles() {
    return files_.listStoreFiles();
}

void CoreStores::writeState(std::vector<uint8_t>& out) {
    const Contents& stores = copy();
    putNumber(out, stores.size(), 4);
    for (const auto& [name, bytes] : stores) {
        putNumber(out, name.size(), 2);
        out.insert(out.end(), name.begin(), name.end());
        putNumber(out, bytes.size(), 4);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

std::optional<CoreStores::Contents> CoreStores::readState(std::span<const uint8_t> bytes) {
    PartReader reader(bytes);
    uint64_t count = 0;
    if (!reader.number(4, count) || count > maxStores) {
        return std::nullopt;
    }
    Contents stores;
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t nameSize = 0;
        uint64_t size = 0;
        std::span<const uint8_t> name;
        std::span<const uint8_t> contents;
        if (!reader.number(2, nameSize) || !reader.take(nameSize, name) || !reader.number(4, size) ||
            size > j2me::maxStoreFileSize || !reader.take(size, contents)) {
            return std::nullopt;
        }
        std::string storeName(name.begin(), name.end());
        if (!j2me::isSafeStoreName(storeName)) {
            return std::nullopt;
        }
        stores.insert_or_assign(std::move(storeName), std::vector<uint8_t>(contents.begin(), contents.end()));
    }
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return stores;
}

void CoreStores::restore(const Contents& contents) {
    Contents& stores = copy();
    std::vector<std::string> gone;
    for (const auto& [name, bytes] : stores) {
        if (!contents.contains(name)) {
            gone.push_back(name);
        }
    }
    for (const std::string& name : gone) {
        deleteStoreFile(name);
    }
    for (const auto& [name, bytes] : contents) {
        auto found = stores.find(name);
        if (found == stores.end() || found->second != bytes) {
            writeStoreFile(name, bytes);
        }
    }
}

} // namespace j2mehost

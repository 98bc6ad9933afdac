/*
 * Keeps the game's store files and an in-memory mirror of them in step, so that a state can carry
 * the stores and put them back. Reads and listings go to the folder; writes and deletes change the
 * folder first and the mirror only when that succeeded. writeState dumps the mirror, readState
 * parses such a dump without touching anything, and restore brings folder and mirror to the parsed
 * contents through the same write and delete calls.
 */
#include "host/libretro/CoreStores.h"
#include "host/libretro/StateBytes.h"

#include <algorithm>

namespace j2mehost {

namespace {

// The game keeps its progress in one small store; more than this many is a damaged state.
constexpr uint32_t maxStores = 64;

} // namespace

CoreStores::Contents& CoreStores::copy() {
    if (!copy_) {
        copy_.emplace();
        for (const std::string& name : files_.listStoreFiles()) {
            std::vector<uint8_t> bytes;
            // A listed file that cannot be read is left out of the mirror.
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
    // Taken before the file changes, so a first mirror shows the folder as it was and a failed
    // write leaves the old bytes in it.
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
    // The map runs in name order, so equal stores give equal bytes. One store "ab" of 3 bytes
    // takes 4 + 2 + 2 + 4 + 3 = 15.
    for (const auto& [name, bytes] : stores) {
        putNumber(out, name.size(), 2);
        out.insert(out.end(), name.begin(), name.end());
        putNumber(out, bytes.size(), 4);
        out.insert(out.end(), bytes.begin(), bytes.end());
    }
}

std::optional<CoreStores::Contents> CoreStores::readState(std::span<const uint8_t> bytes) {
    StateReader reader(bytes);
    const uint64_t count = reader.number(4);
    if (!reader.ok() || count > maxStores) {
        return std::nullopt;
    }
    Contents stores;
    for (uint64_t i = 0; i < count; ++i) {
        const uint64_t nameSize = reader.number(2);
        const std::span<const uint8_t> name = reader.take(static_cast<std::size_t>(nameSize));
        const uint64_t size = reader.number(4);
        // Reads past the end give 0 or nothing, so one check covers the group; the size is bounded
        // before its bytes are taken.
        if (!reader.ok() || size > j2me::maxStoreFileSize) {
            return std::nullopt;
        }
        const std::span<const uint8_t> contents = reader.take(static_cast<std::size_t>(size));
        std::string storeName(name.begin(), name.end());
        if (!reader.ok() || !j2me::isSafeStoreName(storeName)) {
            return std::nullopt;
        }
        stores.insert_or_assign(std::move(storeName), std::vector<uint8_t>(contents.begin(), contents.end()));
    }
    // Left-over bytes mean the part does not match its own counts.
    if (!reader.atEnd()) {
        return std::nullopt;
    }
    return stores;
}

void CoreStores::restore(const Contents& contents) {
    Contents& stores = copy();
    // Names are collected first because deleteStoreFile erases from the very map being walked.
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
        // Only differing stores reach the disk: going from {a, b} to {b, c} with b unchanged
        // deletes a and writes c.
        if (found == stores.end() || found->second != bytes) {
            writeStoreFile(name, bytes);
        }
    }
}

} // namespace j2mehost

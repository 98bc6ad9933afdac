#pragma once
// The core's own parts of a state are fixed-width little-endian numbers and runs of bytes, so that
// a state reads the same on every machine.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace j2mehost {

inline void putNumber(std::vector<uint8_t>& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

// Reads numbers and runs of bytes off the front; once past the end every read gives 0 or nothing
// and ok() is false, so that a reader checks once after a group of reads.
class StateReader {
public:
    explicit StateReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint64_t number(int count) {
        if (bytes_.size() - at_ < static_cast<std::size_t>(count)) {
            failed_ = true;
            at_ = bytes_.size();
            return 0;
        }
        uint64_t value = 0;
        for (int i = 0; i < count; ++i) {
            value |= static_cast<uint64_t>(bytes_[at_++]) << (8 * i);
        }
        return value;
    }
    std::span<const uint8_t> take(std::size_t count) {
        if (bytes_.size() - at_ < count) {
            failed_ = true;
            at_ = bytes_.size();
            return {};
        }
        std::span<const uint8_t> part = bytes_.subspan(at_, count);
        at_ += count;
        return part;
    }
    bool ok() const { return !failed_; }
    bool atEnd() const { return at_ == bytes_.size(); }

private:
    std::span<const uint8_t> bytes_;
    std::size_t at_ = 0;
    bool failed_ = false;
};

} // namespace j2mehost

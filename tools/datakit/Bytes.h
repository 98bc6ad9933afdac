#pragma once
// Byte buffers the writers build their files in: big-endian for the game's own formats, PNG and
// MIDI, little-endian for ZIP and WAV.

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace datakit {

using Bytes = std::vector<uint8_t>;

class ByteWriter {
public:
    void u8(uint32_t value) { bytes_.push_back(static_cast<uint8_t>(value)); }
    void u16(uint32_t value) {
        u8(value >> 8);
        u8(value);
    }
    void u32(uint32_t value) {
        u16(value >> 16);
        u16(value);
    }
    void u16le(uint32_t value) {
        u8(value);
        u8(value >> 8);
    }
    void u32le(uint32_t value) {
        u16le(value);
        u16le(value >> 16);
    }
    void append(std::span<const uint8_t> more) { bytes_.insert(bytes_.end(), more.begin(), more.end()); }
    void text(std::string_view chars) { bytes_.insert(bytes_.end(), chars.begin(), chars.end()); }
    // Overwrites four bytes, big-endian, at `at` (a length known only after its content).
    void patch32(std::size_t at, uint32_t value) {
        for (int i = 0; i < 4; ++i) {
            bytes_[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
        }
    }

    std::size_t size() const { return bytes_.size(); }
    const Bytes& bytes() const { return bytes_; }
    Bytes take() { return std::move(bytes_); }

private:
    Bytes bytes_;
};

inline std::span<const uint8_t> asBytes(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

} // namespace datakit

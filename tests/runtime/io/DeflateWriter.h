#pragma once
// Hand-built DEFLATE streams for the tests: bits packed least significant first, Huffman codes
// most significant bit first, codes numbered canonically from their lengths.

#include <cstdint>
#include <vector>

namespace j2me::test {

class BitWriter {
public:
    void bits(uint32_t value, int count) {
        for (int i = 0; i < count; ++i) {
            pushBit((value >> i) & 1);
        }
    }
    void code(uint32_t code, int length) {
        for (int i = length - 1; i >= 0; --i) {
            pushBit((code >> i) & 1);
        }
    }
    // Pads the current byte with zero bits.
    void align() {
        while (used != 0) {
            pushBit(0);
        }
    }
    void byte(uint8_t value) {
        align();
        bytes_.push_back(value);
    }
    std::vector<uint8_t> bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    int used = 0;
    void pushBit(uint32_t bit) {
        if (used == 0) {
            bytes_.push_back(0);
        }
        bytes_.back() |= static_cast<uint8_t>(bit << used);
        used = (used + 1) % 8;
    }
};

// The canonical code of each symbol (codes of length L start where those of length L-1 ended,
// doubled; symbols of one length in order). A symbol whose code does not fit its length gets ~0u.
inline std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
    uint32_t count[16] = {};
    for (uint8_t length : lengths) {
        ++count[length];
    }
    uint32_t next[16] = {};
    uint32_t first = 0;
    for (int length = 1; length < 16; ++length) {
        next[length] = first;
        first = (first + count[length]) << 1;
    }
    std::vector<uint32_t> codes(lengths.size(), ~0u);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        uint8_t length = lengths[symbol];
        if (length != 0) {
            uint32_t code = next[length]++;
            codes[symbol] = code < (1u << length) ? code : ~0u;
        }
    }
    return codes;
}

// A Huffman code given by its lengths, ready to write symbols with.
struct Code {
    std::vector<uint8_t> lengths;
    std::vector<uint32_t> codes;
    explicit Code(std::vector<uint8_t> lengthsOf)
        : lengths(std::move(lengthsOf)), codes(canonicalCodes(lengths)) {}
    void write(BitWriter& out, unsigned symbol) const { out.code(codes[symbol], lengths[symbol]); }
};

// The fixed literal/length and distance codes.
inline Code fixedLiteralCode() {
    std::vector<uint8_t> lengths(288);
    for (int i = 0; i < 288; ++i) {
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    }
    return Code(lengths);
}
inline Code fixedDistanceCode() {
    return Code(std::vector<uint8_t>(32, 5));
}

// Writes a dynamic block header (after BFINAL and BTYPE) whose code-length code gives symbols 0-15
// four bits each, so every length is written as its own four-bit symbol without repeats.
inline void writeDynamicHeader(BitWriter& out, const std::vector<uint8_t>& literalLengths,
                               const std::vector<uint8_t>& distanceLengths) {
    static const int order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
    out.bits(static_cast<uint32_t>(literalLengths.size() - 257), 5); // HLIT
    out.bits(static_cast<uint32_t>(distanceLengths.size() - 1), 5);  // HDIST
    out.bits(19 - 4, 4);                                             // HCLEN: all 19 code-length lengths
    for (int symbol : order) {
        out.bits(symbol < 16 ? 4 : 0, 3);
    }
    for (uint8_t length : literalLengths) {
        out.code(length, 4); // symbol s has code s: sixteen four-bit codes in symbol order
    }
    for (uint8_t length : distanceLengths) {
        out.code(length, 4);
    }
}

} // namespace j2me::test

/*
 * Decodes a DEFLATE stream block by block and appends the result to the caller's vector. run()
 * reads each block header and hands over to stored(), fixed() or dynamic(); the last two build
 * Huffman tables and share codes(), which turns symbols into literals and back-references. Input
 * comes through bits(), apart from the bytes of stored blocks, and output passes through emit(),
 * which applies the bound. Running out of input sets pastEnd and yields zero bits, so callers test
 * the flag before relying on what they read. A Decoder holds the state of one stream and is built
 * anew for each call.
 */
#include "tests/runtime/io/ReferenceInflate.h"

#include <array>

namespace j2me::reference {
namespace {

constexpr int maxBits = 15;

struct Huffman {
    std::array<int, maxBits + 1> count{};
    std::array<int, 320> symbol{};
};

// Counts the codes of each length and lists the symbols in code order.
Huffman makeHuffman(const uint8_t* lengths, int n) {
    Huffman h;
    for (int i = 0; i < n; ++i) {
        ++h.count[lengths[i]];
    }
    h.count[0] = 0;
    std::array<int, maxBits + 2> offset{};
    for (int len = 1; len <= maxBits; ++len) {
        offset[len + 1] = offset[len] + h.count[len];
    }
    for (int i = 0; i < n; ++i) {
        if (lengths[i] != 0) {
            h.symbol[offset[lengths[i]]++] = i;
        }
    }
    return h;
}

class Decoder {
public:
    Decoder(std::span<const uint8_t> input, std::vector<uint8_t>& out, OutputBound bound)
        : input(input), out(out), start(out.size()), bound(bound) {}

    bool run() {
        bool last = false;
        while (!last) {
            last = bits(1) == 1;
            int type = bits(2);
            bool ok = type == 0 ? stored() : type == 1 ? fixed() : type == 2 ? dynamic() : false;
            if (!ok || pastEnd) {
                // Takes back partial output, leaving what the vector held before the call.
                out.resize(start);
                return false;
            }
        }
        return true;
    }

private:
    std::span<const uint8_t> input;
    std::vector<uint8_t>& out;
    std::size_t start;
    OutputBound bound;
    std::size_t position = 0; // next input byte
    int bitBuffer = 0;
    int bitCount = 0;
    bool pastEnd = false;    // a bit past the end of the input was asked for
    std::size_t emitted = 0; // output bytes produced, stored or not

    // Takes bits from the low end of each byte first. Bytes are loaded only on demand, so fewer
    // than 8 bits remain buffered after a successful read. A need of 0 returns 0 and consumes
    // nothing.
    int bits(int need) {
        long value = bitBuffer;
        while (bitCount < need) {
            if (position == input.size()) {
                pastEnd = true;
                return 0;
            }
            value |= static_cast<long>(input[position++]) << bitCount;
            bitCount += 8;
        }
        bitBuffer = static_cast<int>(value >> need);
        bitCount -= need;
        return static_cast<int>(value & ((1L << need) - 1));
    }

    bool emit(uint8_t byte) {
        // At the bound, Fail stops the decoding; otherwise the byte is dropped but still counted,
        // so later distances are checked against the full output length.
        if (emitted >= bound.maxOutput) {
            if (bound.overflow == Overflow::Fail) {
                return false;
            }
        } else {
            out.push_back(byte);
        }
        ++emitted;
        return true;
    }

    bool stored() {
        // Stored data starts on a byte boundary. The buffered bits all belong to the byte already
        // fetched, so dropping them leaves position at the length field.
        bitBuffer = 0;
        bitCount = 0;
        if (position + 4 > input.size()) {
            return false;
        }
        std::size_t len = input[position] | (input[position + 1] << 8);
        // Steps over the two length bytes and the two complement bytes after them.
        position += 4;
        if (position + len > input.size()) {
            return false;
        }
        for (std::size_t i = 0; i < len; ++i) {
            if (!emit(input[position++])) {
                return false;
            }
        }
        return true;
    }

    // Canonical decoding: codes of each length follow those of the length before, in symbol order.
    int decode(const Huffman& h) {
        int code = 0, first = 0, index = 0;
        for (int len = 1; len <= maxBits; ++len) {
            code |= bits(1);
            if (pastEnd) {
                return -1;
            }
            int count = h.count[len];
            // first is the lowest code of this length and index the place of its symbol. With the
            // fixed table, seven zero bits give code 0 below 0 + 24 and select symbol[0], which is
            // 256. The 8-bit code 48 meets first = 48 and index = 24, giving literal 0.
            if (code - count < first) {
                return h.symbol[index + (code - first)];
            }
            index += count;
            first += count;
            first <<= 1;
            code <<= 1;
        }
        return -1;
    }

    bool codes(const Huffman& lencode, const Huffman& distcode) {
        static const short base[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                     31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
        static const short extra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                      2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
        static const short distBase[] = {1,    2,    3,    4,    5,    7,    9,    13,    17,    25,
                                         33,   49,   65,   97,   129,  193,  257,  385,   513,   769,
                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
        static const short distExtra[] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                          6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
        for (;;) {
            int symbol = decode(lencode);
            if (symbol < 0) {
                return false;
            }
            if (symbol < 256) {
                if (!emit(static_cast<uint8_t>(symbol))) {
                    return false;
                }
                continue;
            }
            if (symbol == 256) {
                return true;
            }
            symbol -= 257;
            // The fixed table also has codes for 286 and 287, which stand for no length.
            if (symbol >= 29) {
                return false;
            }
            int len = base[symbol] + bits(extra[symbol]);
            symbol = decode(distcode);
            if (symbol < 0 || symbol >= 30) {
                return false;
            }
            std::size_t dist = static_cast<std::size_t>(distBase[symbol] + bits(distExtra[symbol]));
            // Extra bits cut off by the end of input read as 0, so the flag is tested before the
            // distance is used. Comparing with emitted keeps references out of bytes that were in
            // the vector beforehand.
            if (pastEnd || dist > emitted) {
                return false;
            }
            // Copying singly lets a match overlap its own output: distance 1 and length 4 repeat
            // the last byte four times.
            while (len--) {
                // A source byte that was discarded lies past the bound, so every byte after it is too.
                std::size_t from = emitted - dist;
                if (!emit(from < bound.maxOutput ? out[start + from] : 0)) {
                    return false;
                }
            }
        }
    }

    bool fixed() {
        std::array<uint8_t, 288> lengths;
        for (int i = 0; i < 288; ++i) {
            lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
        }
        Huffman lencode = makeHuffman(lengths.data(), 288);
        lengths.fill(5);
        // All 32 five-bit codes are built; codes() rejects symbols 30 and 31.
        Huffman distcode = makeHuffman(lengths.data(), 30 + 2);
        return codes(lencode, distcode);
    }

    bool dynamic() {
        static const uint8_t order[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        int nlen = bits(5) + 257;
        int ndist = bits(5) + 1;
        int ncode = bits(4) + 4;
        // These limits keep both length lists within the 316 entries below.
        if (pastEnd || nlen > 286 || ndist > 30) {
            return false;
        }
        std::array<uint8_t, 316> lengths{};
        for (int i = 0; i < ncode; ++i) {
            lengths[order[i]] = static_cast<uint8_t>(bits(3));
        }
        Huffman lencode = makeHuffman(lengths.data(), 19);
        lengths.fill(0);
        // Literal and distance lengths form one sequence, so a repeat may cross from the first
        // list into the second.
        for (int index = 0; index < nlen + ndist;) {
            int symbol = decode(lencode);
            if (symbol < 0) {
                return false;
            }
            if (symbol < 16) {
                lengths[index++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t len = 0;
            int repeat;
            if (symbol == 16) {
                if (index == 0) {
                    return false;
                }
                len = lengths[index - 1];
                repeat = 3 + bits(2);
            } else if (symbol == 17) {
                repeat = 3 + bits(3);
            } else {
                repeat = 11 + bits(7);
            }
            // With 258 lengths expected, a run of 11 from index 250 would reach 261 and is refused
            // before anything is written.
            if (index + repeat > nlen + ndist) {
                return false;
            }
            while (repeat--) {
                lengths[index++] = len;
            }
        }
        Huffman literals = makeHuffman(lengths.data(), nlen);
        Huffman distances = makeHuffman(lengths.data() + nlen, ndist);
        return codes(literals, distances);
    }
};

} // namespace

bool inflateRaw(std::span<const uint8_t> input, std::vector<uint8_t>& out, OutputBound bound) {
    return Decoder(input, out, bound).run();
}

// Skips the two header bytes without interpreting them; decoding stops after the final block, so
// trailing bytes stay unread.
bool inflateZlib(std::span<const uint8_t> input, std::vector<uint8_t>& out, OutputBound bound) {
    return input.size() >= 2 && reference::inflateRaw(input.subspan(2), out, bound);
}

} // namespace j2me::reference

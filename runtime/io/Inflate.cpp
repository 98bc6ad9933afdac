#include "runtime/io/Inflate.h"

#include "runtime/io/DeflateTables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace j2me {
namespace {

// The decoder is table-driven: a Huffman code is resolved by one lookup of the next primary-table
// bits of the stream, plus one subtable lookup for codes longer than the primary table. The tables
// are built from the code lengths exactly as canonical bit-by-bit decoding would assign codes, so
// incomplete and over-subscribed code sets behave as they would there: a bit pattern that no
// reachable code matches is a failure, and codes that canonical numbering pushes past their length
// are unreachable.

constexpr unsigned maxCodeBits = 15;
constexpr unsigned literalPrimaryBits = 10;
constexpr unsigned distancePrimaryBits = 8;
constexpr unsigned codeLengthPrimaryBits = 7;
constexpr std::size_t literalSymbols = 288;
constexpr std::size_t distanceSymbols = 32;
constexpr std::size_t codeLengthSymbols = 19;
// A subtable holds at most 2^(15 - primary bits) entries and every reachable long code opens at most
// one subtable, so these sizes bound every table the builder can make.
constexpr std::size_t literalTableSize =
    (1u << literalPrimaryBits) + literalSymbols * (1u << (15 - literalPrimaryBits));
constexpr std::size_t distanceTableSize =
    (1u << distancePrimaryBits) + distanceSymbols * (1u << (15 - distancePrimaryBits));
constexpr std::size_t codeLengthTableSize = 1u << codeLengthPrimaryBits;

// Table entry: bits 0-4 code bits consumed (for a link: the primary bits), bits 5-7 kind, bits 8-11
// extra bits read after the code (for a link: the subtable's index bits), bits 16-31 the value
// (literal byte, length or distance base, code-length symbol, or subtable offset).
enum Kind : uint32_t { Literal = 0, Match = 1, EndOfBlock = 2, Link = 3, Invalid = 4 };

constexpr uint32_t makeEntry(Kind kind, uint32_t value, uint32_t extraBits = 0, uint32_t codeBits = 0) {
    return codeBits | (uint32_t{kind} << 5) | (extraBits << 8) | (value << 16);
}
constexpr uint32_t codeBitsOf(uint32_t entry) {
    return entry & 31;
}
constexpr Kind kindOf(uint32_t entry) {
    return static_cast<Kind>((entry >> 5) & 7);
}
constexpr uint32_t extraBitsOf(uint32_t entry) {
    return (entry >> 8) & 15;
}
constexpr uint32_t valueOf(uint32_t entry) {
    return entry >> 16;
}

using namespace deflate;

uint32_t literalSymbolEntry(unsigned symbol) {
    if (symbol < 256) {
        return makeEntry(Literal, symbol);
    }
    if (symbol == 256) {
        return makeEntry(EndOfBlock, 0);
    }
    if (symbol <= 285) {
        return makeEntry(Match, lengthBase[symbol - 257], lengthExtra[symbol - 257]);
    }
    return makeEntry(Invalid, 0);
}

uint32_t distanceSymbolEntry(unsigned symbol) {
    return symbol < 30 ? makeEntry(Match, distanceBase[symbol], distanceExtra[symbol])
                       : makeEntry(Invalid, 0);
}

uint32_t codeLengthSymbolEntry(unsigned symbol) {
    return makeEntry(Literal, symbol);
}

uint32_t reverseBits(uint32_t code, unsigned length) {
    uint32_t reversed = 0;
    for (unsigned i = 0; i < length; ++i) {
        reversed = (reversed << 1) | ((code >> i) & 1);
    }
    return reversed;
}

struct CanonicalCode {
    uint16_t symbol;
    uint8_t length;
    uint32_t code; // `length` bits, most significant bit first in the stream
};

// Numbers the codes as canonical decoding does: the codes of length L start at
// first(L) = (first(L-1) + count(L-1)) * 2 and follow symbol order. A code that does not fit in L
// bits (an over-subscribed set) can never be matched and is left out.
std::size_t reachableCodes(std::span<const uint8_t> lengths,
                           std::array<CanonicalCode, literalSymbols>& codes) {
    std::array<uint32_t, maxCodeBits + 1> count{};
    for (uint8_t length : lengths) {
        ++count[length];
    }
    std::array<uint32_t, maxCodeBits + 1> next{};
    uint32_t first = 0;
    for (unsigned length = 1; length <= maxCodeBits; ++length) {
        next[length] = first;
        first = (first + count[length]) << 1;
    }
    std::size_t used = 0;
    for (unsigned length = 1; length <= maxCodeBits; ++length) {
        for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
            if (lengths[symbol] != length) {
                continue;
            }
            uint32_t code = next[length]++;
            if (code < (1u << length)) {
                codes[used++] = {static_cast<uint16_t>(symbol), static_cast<uint8_t>(length), code};
            }
        }
    }
    return used;
}

// Fills `table` (primary table of 2^primaryBits entries, then the subtables) for the code lengths.
// Bit patterns that no code matches get an Invalid entry.
template <typename SymbolEntry>
void buildTable(std::span<const uint8_t> lengths, unsigned primaryBits, SymbolEntry symbolEntry,
                uint32_t* table) {
    std::array<CanonicalCode, literalSymbols> codes;
    std::size_t used = reachableCodes(lengths, codes);
    const uint32_t primarySize = 1u << primaryBits;
    std::fill(table, table + primarySize, makeEntry(Invalid, 0));

    // Subtables: one per primary prefix of the long codes, sized for the longest code behind it.
    std::array<uint8_t, 1u << literalPrimaryBits> subtableBits{};
    for (std::size_t i = 0; i < used; ++i) {
        if (codes[i].length > primaryBits) {
            uint32_t prefix = codes[i].code >> (codes[i].length - primaryBits);
            subtableBits[prefix] = std::max<uint8_t>(subtableBits[prefix], codes[i].length - primaryBits);
        }
    }
    uint32_t nextSubtable = primarySize;
    for (uint32_t prefix = 0; prefix < primarySize; ++prefix) {
        if (subtableBits[prefix] != 0) {
            uint32_t size = 1u << subtableBits[prefix];
            table[reverseBits(prefix, primaryBits)] =
                makeEntry(Link, nextSubtable, subtableBits[prefix], primaryBits);
            std::fill(table + nextSubtable, table + nextSubtable + size, makeEntry(Invalid, 0));
            nextSubtable += size;
        }
    }

    for (std::size_t i = 0; i < used; ++i) {
        const CanonicalCode& code = codes[i];
        uint32_t entry = symbolEntry(code.symbol);
        if (code.length <= primaryBits) {
            for (uint32_t slot = reverseBits(code.code, code.length); slot < primarySize;
                 slot += 1u << code.length) {
                table[slot] = entry | code.length;
            }
            continue;
        }
        unsigned rest = code.length - primaryBits;
        uint32_t link = table[reverseBits(code.code >> rest, primaryBits)];
        uint32_t* subtable = table + valueOf(link);
        uint32_t subtableSize = 1u << extraBitsOf(link);
        for (uint32_t slot = reverseBits(code.code & ((1u << rest) - 1), rest); slot < subtableSize;
             slot += 1u << rest) {
            subtable[slot] = entry | rest;
        }
    }
}

struct FixedTables {
    std::array<uint32_t, literalTableSize> literals;
    std::array<uint32_t, distanceTableSize> distances;
};

const FixedTables& fixedTables() {
    static const FixedTables tables = [] {
        FixedTables fixed;
        std::array<uint8_t, literalSymbols> literalLengths;
        std::fill(literalLengths.begin(), literalLengths.begin() + 144, 8);
        std::fill(literalLengths.begin() + 144, literalLengths.begin() + 256, 9);
        std::fill(literalLengths.begin() + 256, literalLengths.begin() + 280, 7);
        std::fill(literalLengths.begin() + 280, literalLengths.end(), 8);
        std::array<uint8_t, distanceSymbols> distanceLengths;
        distanceLengths.fill(5);
        buildTable(literalLengths, literalPrimaryBits, literalSymbolEntry, fixed.literals.data());
        buildTable(distanceLengths, distancePrimaryBits, distanceSymbolEntry, fixed.distances.data());
        return fixed;
    }();
    return tables;
}

uint64_t loadLittleEndian64(const uint8_t* p) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) {
        value = (value << 8) | p[i];
    }
    return value;
}

// Room kept writable past every hot-path write so that matches can be copied eight bytes at a time.
constexpr std::size_t copySlack = 8;
constexpr std::size_t longestMatch = 258;
static_assert(inflateWorkingRoom == longestMatch + copySlack + 1);

class Inflater {
public:
    // Appends to a vector that grows as needed.
    Inflater(std::span<const uint8_t> input, std::vector<uint8_t>& out, OutputBound bound)
        : in(input.data()), inEnd(input.data() + input.size()), vec(&out), start(out.size()),
          overflow(bound.overflow) {
        storeLimit = bound.maxOutput > SIZE_MAX - start ? SIZE_MAX : start + bound.maxOutput;
        base = out.data();
        capacity = out.size();
        attachOutput(start);
    }

    // Writes into a fixed buffer that has the working room past the bound.
    Inflater(std::span<const uint8_t> input, std::span<uint8_t> buffer, Overflow overflow)
        : in(input.data()), inEnd(input.data() + input.size()), start(0), overflow(overflow) {
        storeLimit = buffer.size() - inflateWorkingRoom;
        base = buffer.data();
        capacity = buffer.size();
        attachOutput(start);
    }

    std::size_t stored() const { return static_cast<std::size_t>(out - base) - start; }

    bool run() {
        bool finalBlock = false;
        while (!finalBlock) {
            if (!needBits(3)) {
                return false;
            }
            finalBlock = takeBits(1) != 0;
            bool ok = false;
            switch (takeBits(2)) {
            case 0:
                ok = storedBlock();
                break;
            case 1:
                ok = huffmanBlock(fixedTables().literals.data(), fixedTables().distances.data());
                break;
            case 2:
                ok = dynamicBlock();
                break;
            default:
                return false;
            }
            if (!ok || consumedPastEnd()) {
                return false;
            }
        }
        if (vec != nullptr) {
            vec->resize(static_cast<std::size_t>(out - base));
        }
        return true;
    }

private:
    /* Bit reader state. `bitbuf` holds the next `bitcount` bits of the stream, least significant
       first; bits above `bitcount` may hold stream bits that a refill will place again. Near the end
       of the input a refill pads with zero bytes and counts them in `overread`: the stream has been
       read past its end exactly when overread * 8 > bitcount, and once that holds it holds for good,
       so checking it at each block end (and at each slow refill, to stop early) finds every
       truncated stream. After any refill bitcount >= 56: a fast refill tops the buffer up with whole
       bytes to 56..63 bits, a slow one to 57..64. */
    const uint8_t* in;
    const uint8_t* inEnd;
    uint64_t bitbuf = 0;
    unsigned bitcount = 0;
    std::size_t overread = 0;

    /* Output state. `base[start, out)` holds the output stored so far in a buffer of `capacity`
       bytes kept larger than that, so the hot path can write without checks while out < hotEnd.
       The buffer is `vec`'s, which grows on demand, or a fixed one with room past the bound. Output
       past `storeLimit` is either a failure or counted in `discarded` and dropped. */
    std::vector<uint8_t>* vec = nullptr;
    uint8_t* base = nullptr;
    std::size_t capacity = 0;
    std::size_t start;
    std::size_t storeLimit;
    Overflow overflow;
    uint8_t* out = nullptr;
    uint8_t* hotEnd = nullptr;
    std::size_t discarded = 0;

    std::array<uint32_t, literalTableSize> literalTable;
    std::array<uint32_t, distanceTableSize> distanceTable;

    bool consumedPastEnd() const { return overread * 8 > bitcount; }

    bool refillSlowly() {
        if (inEnd - in >= 8) {
            refillFast();
            return true;
        }
        while (bitcount <= 56) {
            if (in < inEnd) {
                bitbuf |= uint64_t{*in++} << bitcount;
            } else {
                ++overread;
            }
            bitcount += 8;
        }
        return !consumedPastEnd();
    }

    void refillFast() {
        bitbuf |= loadLittleEndian64(in) << bitcount;
        unsigned bytes = (63 - bitcount) >> 3;
        in += bytes;
        bitcount += bytes * 8;
    }

    bool needBits(unsigned count) { return bitcount >= count || refillSlowly(); }

    uint32_t takeBits(unsigned count) {
        uint32_t value = static_cast<uint32_t>(bitbuf & ((uint64_t{1} << count) - 1));
        bitbuf >>= count;
        bitcount -= count;
        return value;
    }

    // Looks the next code up in `table`; needs at least 15 bits in the buffer.
    uint32_t decodeSymbol(const uint32_t* table, unsigned primaryBits) {
        uint32_t entry = table[bitbuf & ((1u << primaryBits) - 1)];
        if (kindOf(entry) == Link) {
            takeBits(primaryBits);
            entry = table[valueOf(entry) + (bitbuf & ((1u << extraBitsOf(entry)) - 1))];
        }
        takeBits(codeBitsOf(entry));
        return entry;
    }

    void attachOutput(std::size_t index) {
        out = base + index;
        std::size_t size = capacity;
        std::size_t roomEnd = size >= longestMatch + copySlack ? size - longestMatch - copySlack : 0;
        std::size_t boundEnd = storeLimit >= longestMatch ? storeLimit - longestMatch : 0;
        std::size_t hot = std::max(std::min(roomEnd, boundEnd), index);
        hotEnd = base + hot;
    }

    // Prepares to emit `count` bytes: sets `storable` to how many of them are kept (the rest lie past
    // the bound and are discarded) and makes room for them. False when the bound forbids them.
    bool prepareOutput(std::size_t count, std::size_t& storable) {
        std::size_t index = static_cast<std::size_t>(out - base);
        storable = discarded != 0 || index >= storeLimit ? 0 : std::min(count, storeLimit - index);
        if (storable < count && overflow == Overflow::Fail) {
            return false;
        }
        if (storable > 0 && index + storable + copySlack > capacity) {
            if (vec == nullptr) {
                return false; // a fixed buffer has its working room; this cannot happen
            }
            std::size_t wanted = std::max(
                {capacity * 2, index + storable + longestMatch + copySlack + 1, start + std::size_t{32768}});
            std::size_t cap = storeLimit > SIZE_MAX - longestMatch - copySlack - 1
                                  ? SIZE_MAX
                                  : storeLimit + longestMatch + copySlack + 1;
            vec->resize(std::min(wanted, cap));
            base = vec->data();
            capacity = vec->size();
            attachOutput(index);
        }
        discarded += count - storable;
        return true;
    }

    std::size_t totalOutput() const { return stored() + discarded; }

    bool emitLiteralSlowly(uint8_t value) {
        std::size_t storable = 0;
        if (!prepareOutput(1, storable)) {
            return false;
        }
        if (storable != 0) {
            *out++ = value;
        }
        return true;
    }

    bool copyMatchSlowly(uint32_t length, uint32_t distance) {
        std::size_t storable = 0;
        if (!prepareOutput(length, storable)) {
            return false;
        }
        // Only output before any discarded byte is stored, so the source lies wholly in the buffer.
        for (std::size_t i = 0; i < storable; ++i, ++out) {
            *out = *(out - distance);
        }
        return true;
    }

    bool storedBlock() {
        bitbuf >>= bitcount & 7;
        bitcount -= bitcount & 7;
        if (!needBits(32)) {
            return false;
        }
        std::size_t length = takeBits(16);
        takeBits(16); // NLEN is not compared with LEN.
        if (consumedPastEnd()) {
            return false;
        }
        // Hand the whole bytes still buffered back to the input; padding bytes come last.
        in -= bitcount / 8 - overread;
        bitbuf = 0;
        bitcount = 0;
        overread = 0;
        if (static_cast<std::size_t>(inEnd - in) < length) {
            return false;
        }
        std::size_t storable = 0;
        if (!prepareOutput(length, storable)) {
            return false;
        }
        if (storable != 0) { // `out` may still be null while nothing was stored
            std::memcpy(out, in, storable);
            out += storable;
        }
        in += length;
        return true;
    }

    bool dynamicBlock() {
        if (!needBits(14)) {
            return false;
        }
        unsigned literalCount = takeBits(5) + 257;
        unsigned distanceCount = takeBits(5) + 1;
        unsigned codeLengthCount = takeBits(4) + 4;
        if (literalCount > 286 || distanceCount > 30) {
            return false;
        }
        std::array<uint8_t, codeLengthSymbols> codeLengthLengths{};
        for (unsigned i = 0; i < codeLengthCount; ++i) {
            if (!needBits(3)) {
                return false;
            }
            codeLengthLengths[codeLengthOrder[i]] = static_cast<uint8_t>(takeBits(3));
        }
        std::array<uint32_t, codeLengthTableSize> codeLengthTable;
        buildTable(codeLengthLengths, codeLengthPrimaryBits, codeLengthSymbolEntry, codeLengthTable.data());

        std::array<uint8_t, 286 + 30> lengths{};
        unsigned total = literalCount + distanceCount;
        for (unsigned i = 0; i < total;) {
            if (!needBits(maxCodeBits + 7)) {
                return false;
            }
            uint32_t entry = decodeSymbol(codeLengthTable.data(), codeLengthPrimaryBits);
            if (kindOf(entry) == Invalid) {
                return false;
            }
            unsigned symbol = valueOf(entry);
            if (symbol < 16) {
                lengths[i++] = static_cast<uint8_t>(symbol);
                continue;
            }
            uint8_t repeated = 0;
            unsigned repeat = 0;
            if (symbol == 16) {
                if (i == 0) {
                    return false;
                }
                repeated = lengths[i - 1];
                repeat = 3 + takeBits(2);
            } else if (symbol == 17) {
                repeat = 3 + takeBits(3);
            } else {
                repeat = 11 + takeBits(7);
            }
            if (i + repeat > total) {
                return false;
            }
            std::fill_n(lengths.begin() + i, repeat, repeated);
            i += repeat;
        }
        if (consumedPastEnd()) {
            return false;
        }
        std::span<const uint8_t> all(lengths.data(), total);
        buildTable(all.first(literalCount), literalPrimaryBits, literalSymbolEntry, literalTable.data());
        buildTable(all.subspan(literalCount), distancePrimaryBits, distanceSymbolEntry, distanceTable.data());
        return huffmanBlock(literalTable.data(), distanceTable.data());
    }

    // The hot loop. After a refill at least 56 bits are buffered, enough for the longest
    // length/distance pair (15 + 5 + 15 + 13 bits), so one refill per symbol suffices.
    bool huffmanBlock(const uint32_t* literals, const uint32_t* distances) {
        for (;;) {
            if (inEnd - in >= 8 && out < hotEnd) {
                switch (decodeWithRoom(literals, distances)) {
                case FastOutcome::EndOfBlock:
                    return true;
                case FastOutcome::Failure:
                    return false;
                case FastOutcome::OutOfRoom:
                    break;
                }
            }
            // One symbol at a time, with every check, near the end of the input or of the buffer.
            if (bitcount < 48) {
                if (inEnd - in >= 8) {
                    refillFast();
                } else if (!refillSlowly()) {
                    return false;
                }
            }
            uint32_t entry = decodeSymbol(literals, literalPrimaryBits);
            Kind kind = kindOf(entry);
            if (kind == Literal) {
                if (out < hotEnd) {
                    *out++ = static_cast<uint8_t>(valueOf(entry));
                } else if (!emitLiteralSlowly(static_cast<uint8_t>(valueOf(entry)))) {
                    return false;
                }
                continue;
            }
            if (kind == EndOfBlock) {
                return true;
            }
            if (kind == Invalid) {
                return false;
            }
            uint32_t length = valueOf(entry) + takeBits(extraBitsOf(entry));
            entry = decodeSymbol(distances, distancePrimaryBits);
            if (kindOf(entry) == Invalid) {
                return false;
            }
            uint32_t distance = valueOf(entry) + takeBits(extraBitsOf(entry));
            if (distance > totalOutput()) {
                return false;
            }
            if (out < hotEnd) {
                out = copyMatch(out, length, distance);
            } else if (!copyMatchSlowly(length, distance)) {
                return false;
            }
        }
    }

    enum class FastOutcome { EndOfBlock, Failure, OutOfRoom };

    /* The hot loop, on local copies of the reader and output state so that they stay in registers.
       It runs while at least 8 input bytes remain (so a refill is one unaligned load) and the output
       is below hotEnd (so any literal or match fits and nothing is discarded yet). After a refill at
       least 56 bits are buffered, enough for the longest length/distance pair (15 + 5 + 15 + 13). */
    FastOutcome decodeWithRoom(const uint32_t* literals, const uint32_t* distances) {
        uint64_t bits = bitbuf;
        unsigned count = bitcount;
        const uint8_t* input = in;
        uint8_t* output = out;
        const uint8_t* const outputStart = base + start;
        FastOutcome outcome = FastOutcome::OutOfRoom;
        auto lookup = [&](const uint32_t* table, unsigned primaryBits) {
            uint32_t entry = table[bits & ((1u << primaryBits) - 1)];
            if (kindOf(entry) == Link) {
                bits >>= primaryBits;
                count -= primaryBits;
                entry = table[valueOf(entry) + (bits & ((1u << extraBitsOf(entry)) - 1))];
            }
            bits >>= codeBitsOf(entry);
            count -= codeBitsOf(entry);
            return entry;
        };
        auto extra = [&](uint32_t entry) {
            uint32_t value = static_cast<uint32_t>(bits & ((uint64_t{1} << extraBitsOf(entry)) - 1));
            bits >>= extraBitsOf(entry);
            count -= extraBitsOf(entry);
            return value;
        };
        while (inEnd - input >= 8 && output < hotEnd) {
            if (count < 48) {
                bits |= loadLittleEndian64(input) << count;
                unsigned bytes = (63 - count) >> 3;
                input += bytes;
                count += bytes * 8;
            }
            uint32_t entry = lookup(literals, literalPrimaryBits);
            Kind kind = kindOf(entry);
            if (kind == Literal) {
                *output++ = static_cast<uint8_t>(valueOf(entry));
                continue;
            }
            if (kind != Match) {
                outcome = kind == EndOfBlock ? FastOutcome::EndOfBlock : FastOutcome::Failure;
                break;
            }
            uint32_t length = valueOf(entry) + extra(entry);
            entry = lookup(distances, distancePrimaryBits);
            if (kindOf(entry) == Invalid) {
                outcome = FastOutcome::Failure;
                break;
            }
            uint32_t distance = valueOf(entry) + extra(entry);
            if (distance > static_cast<std::size_t>(output - outputStart)) {
                outcome = FastOutcome::Failure;
                break;
            }
            output = copyMatch(output, length, distance);
        }
        bitbuf = bits;
        bitcount = count;
        in = input;
        out = output;
        return outcome;
    }

    // Copies a match whose source and destination lie wholly in the buffer, with copySlack bytes of
    // room after it; returns the new end of the output.
    static uint8_t* copyMatch(uint8_t* output, uint32_t length, uint32_t distance) {
        uint8_t* end = output + length;
        const uint8_t* source = output - distance;
        if (distance >= 8) {
            do {
                std::memcpy(output, source, 8);
                output += 8;
                source += 8;
            } while (output < end);
        } else if (distance == 1) {
            std::memset(output, *source, length);
        } else {
            for (uint8_t* p = output; p < end; ++p) {
                *p = *(p - distance);
            }
        }
        return end;
    }
};

sys::Error damagedStream() {
    return sys::makeError(damagedDeflateText);
}

sys::Result<std::vector<uint8_t>> inflateWithBound(std::span<const uint8_t> input, OutputBound bound) {
    std::vector<uint8_t> out;
    // A `Fail` bound is the size the caller expects (a ZIP entry's): room for it, as far as the
    // input could fill it, spares the copies of a growing buffer.
    if (bound.overflow == Overflow::Fail && bound.maxOutput != std::numeric_limits<std::size_t>::max()) {
        out.reserve(std::min(bound.maxOutput, maxInflatedSize(input.size())) + 512);
    }
    auto inflater = std::make_unique<Inflater>(input, out, bound);
    if (!inflater->run()) {
        return damagedStream();
    }
    return out;
}

} // namespace

sys::Result<std::size_t> inflateZlibInto(std::span<const uint8_t> input, std::span<uint8_t> buffer,
                                         Overflow overflow) {
    if (input.size() < 2 || buffer.size() < inflateWorkingRoom) {
        return damagedStream();
    }
    auto inflater = std::make_unique<Inflater>(input.subspan(2), buffer, overflow);
    if (!inflater->run()) {
        return damagedStream();
    }
    return inflater->stored();
}

sys::Result<std::vector<uint8_t>> inflateRaw(std::span<const uint8_t> input, OutputBound bound) {
    return inflateWithBound(input, bound);
}

sys::Result<std::vector<uint8_t>> inflateZlib(std::span<const uint8_t> input, OutputBound bound) {
    if (input.size() < 2) {
        return damagedStream();
    }
    return inflateWithBound(input.subspan(2), bound);
}

} // namespace j2me

/*
 * Compresses bytes into a DEFLATE stream, bare or in a zlib wrapper. findTokens turns the whole
 * input into literals and back references, deflateRaw cuts the tokens into blocks, and writeBlock
 * counts the symbols of a block, builds its Huffman codes and writes it as stored, fixed or
 * dynamic. One BitSink runs through all blocks, because a block may start in the middle of a byte.
 * Matches are found before the blocks are cut, so they can reach back into earlier ones.
 */
#include "tools/datakit/Deflate.h"

#include "runtime/io/DeflateTables.h"
#include "tools/datakit/Checksums.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <set>
#include <utility>

namespace datakit {
namespace {

// The window and the match lengths are limits of the DEFLATE format, whereas maxChain only bounds
// the work of one search.
constexpr std::size_t windowSize = 32768;
constexpr std::size_t minMatch = 3;
constexpr std::size_t maxMatch = 258;
constexpr int maxChain = 64;
// A match this long ends the search, and makes looking one byte further pointless.
constexpr std::size_t niceLength = 64;
constexpr std::size_t maxStoredLength = 65535;
constexpr int endOfBlock = 256;
// Symbols 0 to 255 are literals, 256 ends the block, and 257 to 285 are match lengths.
constexpr int literalAlphabet = 286;
constexpr int distanceAlphabet = 30;
constexpr int codeLengthAlphabet = 19;

using namespace j2me::deflate;

// A literal (length 0) or a match of `length` bytes `distance` back.
struct Token {
    // Zero marks a literal, and every reader of a token tests this field first.
    uint16_t length = 0;
    uint16_t distance = 0;
    uint8_t literal = 0;
};

// Returns an index into the length tables, to which 257 is added for the symbol. Length 14 gives
// 9, whose base is 13. Lengths below 3 would run off the front of the table.
int lengthCode(int length) {
    int code = 28;
    while (lengthBase[code] > length) {
        --code;
    }
    return code;
}

// Works like lengthCode for distances of at least 1: distance 10 gives code 6, whose base is 9.
int distanceCode(int distance) {
    int code = 29;
    while (distanceBase[code] > distance) {
        --code;
    }
    return code;
}

// Bits go out least significant first; Huffman codes, whose first bit is their most significant,
// are reversed before they join the buffer. Fewer than 8 bits stay buffered between calls.
class BitSink {
public:
    // `value` must have no bits set above `count`, since they would mix with whatever follows. At
    // most 7 bits wait in the buffer, so a count of up to 32 fits easily.
    void bits(uint32_t value, int count) {
        buffer |= static_cast<uint64_t>(value) << used;
        used += count;
        while (used >= 8) {
            out.push_back(static_cast<uint8_t>(buffer));
            buffer >>= 8;
            used -= 8;
        }
    }
    void code(uint32_t code, int length) {
        uint32_t reversed = 0;
        for (int i = 0; i < length; ++i) {
            reversed |= ((code >> i) & 1) << (length - 1 - i);
        }
        bits(reversed, length);
    }
    void alignToByte() {
        // Pads with zero bits; on a byte boundary nothing is added.
        if (used > 0) {
            bits(0, 8 - used);
        }
    }
    Bytes finish() {
        alignToByte();
        // The output is moved out, so the sink is finished after this call.
        return std::move(out);
    }

private:
    Bytes out;
    uint64_t buffer = 0;
    int used = 0;
};

// Assigns codes in order of length, then of symbol, so a decoder can rebuild them from the lengths
// alone. Lengths {2, 1, 3, 3} give the codes 10, 0, 110, 111. No length may exceed 15, the last
// slot of the counters.
std::vector<uint32_t> canonicalCodes(const std::vector<uint8_t>& lengths) {
    std::array<uint32_t, 16> count{};
    for (uint8_t length : lengths) {
        ++count[length];
    }
    // Length 0 means an unused symbol; counting those would shift the first code of every length.
    count[0] = 0;
    std::array<uint32_t, 16> next{};
    uint32_t code = 0;
    for (int bits = 1; bits < 16; ++bits) {
        code = (code + count[bits - 1]) << 1;
        next[bits] = code;
    }
    std::vector<uint32_t> codes(lengths.size(), 0);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        if (lengths[symbol] != 0) {
            codes[symbol] = next[lengths[symbol]]++;
        }
    }
    return codes;
}

struct PrefixCode {
    std::vector<uint8_t> lengths;
    std::vector<uint32_t> codes;
    // `lengths` is declared before `codes` and so is initialised first, which canonicalCodes
    // relies on here.
    explicit PrefixCode(std::vector<uint8_t> lengthsOf)
        : lengths(std::move(lengthsOf)), codes(canonicalCodes(lengths)) {}
    void write(BitSink& sink, int symbol) const { sink.code(codes[symbol], lengths[symbol]); }
};

PrefixCode fixedLiteralCode() {
    // Symbols 286 and 287 are never sent, but they belong to the fixed code: without them fewer
    // 8-bit codes would be counted and all 9-bit codes would come out wrong.
    std::vector<uint8_t> lengths(288);
    for (int i = 0; i < 288; ++i) {
        lengths[i] = i < 144 ? 8 : i < 256 ? 9 : i < 280 ? 7 : 8;
    }
    return PrefixCode(lengths);
}

PrefixCode fixedDistanceCode() {
    return PrefixCode(std::vector<uint8_t>(30, 5));
}

// Code lengths of an unrestricted Huffman code, built by always joining the two lightest nodes
// (ties broken by node number, so the result is the same everywhere).
std::vector<uint8_t> huffmanLengths(const std::vector<uint32_t>& frequencies) {
    // Parent links by node number: leaves first, in symbol order, then the joined nodes; -1 marks
    // a root.
    std::vector<int> parent;
    std::set<std::pair<uint64_t, int>> queue;
    std::vector<int> leafNode(frequencies.size(), -1);
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        if (frequencies[symbol] != 0) {
            leafNode[symbol] = static_cast<int>(parent.size());
            queue.emplace(frequencies[symbol], static_cast<int>(parent.size()));
            parent.push_back(-1);
        }
    }
    // Frequencies {5, 1, 1} first join the two 1s into 2, then join that with 5, giving lengths 1,
    // 2, 2.
    while (queue.size() > 1) {
        auto first = *queue.begin();
        queue.erase(queue.begin());
        auto second = *queue.begin();
        queue.erase(queue.begin());
        int joined = static_cast<int>(parent.size());
        parent.push_back(-1);
        parent[first.second] = joined;
        parent[second.second] = joined;
        queue.emplace(first.first + second.first, joined);
    }
    std::vector<uint8_t> lengths(frequencies.size(), 0);
    for (std::size_t symbol = 0; symbol < frequencies.size(); ++symbol) {
        int depth = 0;
        // An unused symbol has no leaf and gets length 0. So does a symbol that is alone, as its
        // leaf is the root; prefixCodeLengths therefore makes sure there are two.
        for (int node = leafNode[symbol]; node >= 0 && parent[node] >= 0; node = parent[node]) {
            ++depth;
        }
        // The clamp keeps a very deep leaf from wrapping to a small byte that would pass the
        // caller's limit check.
        lengths[symbol] = static_cast<uint8_t>(std::min(depth, 255));
    }
    return lengths;
}

// Finds earlier occurrences of the bytes at a position through chains of positions that share
// the hash of their first three bytes.
class MatchFinder {
public:
    explicit MatchFinder(std::span<const uint8_t> input)
        : data(input), head(std::size_t{1} << hashBits, -1), previous(input.size(), -1) {}

    void insert(std::size_t position) {
        // The last two positions have no three bytes to hash and stay out of the chains.
        if (position + minMatch <= data.size()) {
            uint32_t hash = hashAt(position);
            // Positions are inserted in ascending order, so a chain runs from the newest to the
            // oldest and its distances only grow. That lets longest() stop at the first candidate
            // beyond the window.
            previous[position] = head[hash];
            head[hash] = static_cast<int32_t>(position);
        }
    }

    // The longest match (at least 3 bytes) for `position` among inserted positions; 0 for none.
    std::size_t longest(std::size_t position, std::size_t& distance) const {
        // `distance` is meaningful only when the result is not 0.
        if (position + minMatch > data.size()) {
            return 0;
        }
        const uint8_t* here = data.data() + position;
        std::size_t limit = std::min(maxMatch, data.size() - position);
        std::size_t best = 0;
        int chain = maxChain;
        for (int32_t candidate = head[hashAt(position)];
             candidate >= 0 && position - static_cast<std::size_t>(candidate) <= windowSize && chain-- > 0;
             candidate = previous[candidate]) {
            const uint8_t* there = data.data() + candidate;
            // Reading at `best` stays in range: a match as long as `limit` has already ended the
            // search.
            if (there[best] != here[best]) {
                continue; // cannot beat the best so far
            }
            std::size_t length = 0;
            // The match may run past `position` into the bytes it is about to produce, so a run of
            // one byte becomes a match at distance 1.
            while (length < limit && there[length] == here[length]) {
                ++length;
            }
            if (length > best) {
                best = length;
                distance = position - static_cast<std::size_t>(candidate);
                // Near the end of the input `limit` can be below niceLength, and then reaching it
                // is enough.
                if (length >= std::min(limit, niceLength)) {
                    break;
                }
            }
        }
        // Different bytes can share a hash, so a candidate may agree in fewer than three bytes.
        return best >= minMatch ? best : 0;
    }

private:
    static constexpr int hashBits = 15;
    std::span<const uint8_t> data;
    std::vector<int32_t> head;
    std::vector<int32_t> previous;

    uint32_t hashAt(std::size_t position) const {
        uint32_t value =
            static_cast<uint32_t>(data[position]) << 16 | data[position + 1] << 8 | data[position + 2];
        // Keeps the top 15 bits of the product, so the result always indexes `head`.
        return (value * 2654435761u) >> (32 - hashBits);
    }
};

std::vector<Token> findTokens(std::span<const uint8_t> input, bool findMatches) {
    std::vector<Token> tokens;
    MatchFinder finder(input);
    std::size_t position = 0;
    // At the top of each round every earlier position has been offered to the finder, and the
    // tokens so far cover exactly the bytes before `position`.
    while (position < input.size()) {
        std::size_t distance = 0;
        // Searching comes before inserting, or the position would match itself at distance 0.
        std::size_t length = findMatches ? finder.longest(position, distance) : 0;
        finder.insert(position);
        if (length != 0 && length < niceLength) {
            // Lazy evaluation: a longer match one byte later is worth a literal now.
            std::size_t laterDistance = 0;
            // The current position is already inserted, so the later match may start there. Past
            // the end the search returns 0, and the current match stands.
            if (finder.longest(position + 1, laterDistance) > length) {
                tokens.push_back({0, 0, input[position]});
                ++position;
                continue;
            }
        }
        if (length == 0) {
            tokens.push_back({0, 0, input[position]});
            ++position;
            continue;
        }
        tokens.push_back({static_cast<uint16_t>(length), static_cast<uint16_t>(distance), 0});
        // Bytes inside the match are inserted too, so later data can refer to them; the first one
        // already was.
        for (std::size_t k = 1; k < length; ++k) {
            finder.insert(position + k);
        }
        position += length;
    }
    return tokens;
}

// One run of the code-length sequence: a length 0..15 or a repeat symbol 16, 17, 18 with its
// extra bits.
struct LengthRun {
    uint8_t symbol = 0;
    uint8_t extra = 0;
};

// Nine lengths of 8 become a plain 8, a repeat of six (symbol 16, extra 3) and two plain 8s.
// Twenty zeros become symbol 18 with extra 9.
std::vector<LengthRun> runLengths(const std::vector<uint8_t>& lengths) {
    std::vector<LengthRun> runs;
    std::size_t i = 0;
    while (i < lengths.size()) {
        uint8_t value = lengths[i];
        std::size_t same = 1;
        while (i + same < lengths.size() && lengths[i + same] == value) {
            ++same;
        }
        if (value == 0 && same >= 3) {
            std::size_t take = std::min<std::size_t>(same, 138);
            runs.push_back(take >= 11 ? LengthRun{18, static_cast<uint8_t>(take - 11)}
                                      : LengthRun{17, static_cast<uint8_t>(take - 3)});
            i += take;
        } else if (value != 0 && same >= 4) {
            // The first copy is written plainly, then repeats of 3 to 6 follow it.
            runs.push_back({value, 0});
            std::size_t take = std::min<std::size_t>(same - 1, 6);
            runs.push_back({16, static_cast<uint8_t>(take - 3)});
            i += 1 + take;
        } else {
            runs.push_back({value, 0});
            ++i;
        }
    }
    return runs;
}

int runExtraBits(uint8_t symbol) {
    return symbol == 16 ? 2 : symbol == 17 ? 3 : symbol == 18 ? 7 : 0;
}

// The codes of one dynamic block and what its header costs.
struct DynamicCodes {
    // PrefixCode has no default constructor, so these start from empty lengths until
    // buildDynamicCodes assigns them.
    PrefixCode literals{{}};
    PrefixCode distances{{}};
    PrefixCode codeLengths{{}};
    std::vector<LengthRun> runs;
    int literalCount = 0;
    int distanceCount = 0;
    int codeLengthCount = 0;
    uint64_t headerBits = 0;
};

DynamicCodes buildDynamicCodes(const std::vector<uint32_t>& literalFrequencies,
                               const std::vector<uint32_t>& distanceFrequencies) {
    DynamicCodes codes;
    codes.literals = PrefixCode(prefixCodeLengths(literalFrequencies, 15));
    codes.distances = PrefixCode(prefixCodeLengths(distanceFrequencies, 15));
    codes.literalCount = literalAlphabet;
    // Trailing unused symbols are dropped, but 257 entries must stay: the end-of-block symbol is
    // always needed, and the header stores the count minus 257.
    while (codes.literalCount > 257 && codes.literals.lengths[codes.literalCount - 1] == 0) {
        --codes.literalCount;
    }
    codes.distanceCount = distanceAlphabet;
    while (codes.distanceCount > 1 && codes.distances.lengths[codes.distanceCount - 1] == 0) {
        --codes.distanceCount;
    }
    std::vector<uint8_t> all(codes.literals.lengths.begin(),
                             codes.literals.lengths.begin() + codes.literalCount);
    all.insert(all.end(), codes.distances.lengths.begin(),
               codes.distances.lengths.begin() + codes.distanceCount);
    // Literal and distance lengths form one sequence, so a run may cross from the first set into
    // the second.
    codes.runs = runLengths(all);
    std::vector<uint32_t> runFrequencies(codeLengthAlphabet, 0);
    for (const LengthRun& run : codes.runs) {
        ++runFrequencies[run.symbol];
    }
    // These lengths are written in three bits each, hence the limit of 7.
    codes.codeLengths = PrefixCode(prefixCodeLengths(runFrequencies, 7));
    codes.codeLengthCount = codeLengthAlphabet;
    // The lengths are sent in codeLengthOrder, so trimming follows that order and not the symbol
    // number.
    while (codes.codeLengthCount > 4 &&
           codes.codeLengths.lengths[codeLengthOrder[codes.codeLengthCount - 1]] == 0) {
        --codes.codeLengthCount;
    }
    codes.headerBits = 5 + 5 + 4 + 3 * static_cast<uint64_t>(codes.codeLengthCount);
    for (const LengthRun& run : codes.runs) {
        codes.headerBits += codes.codeLengths.lengths[run.symbol] + runExtraBits(run.symbol);
    }
    return codes;
}

// Mirrors writeTokens, including the closing end-of-block symbol; a change to one needs the same
// change in the other.
uint64_t tokenBits(std::span<const Token> tokens, const PrefixCode& literals, const PrefixCode& distances) {
    uint64_t bits = literals.lengths[endOfBlock];
    for (const Token& token : tokens) {
        if (token.length == 0) {
            bits += literals.lengths[token.literal];
            continue;
        }
        int length = lengthCode(token.length);
        int distance = distanceCode(token.distance);
        bits += literals.lengths[257 + length] + lengthExtra[length] + distances.lengths[distance] +
                distanceExtra[distance];
    }
    return bits;
}

void writeTokens(BitSink& sink, std::span<const Token> tokens, const PrefixCode& literals,
                 const PrefixCode& distances) {
    for (const Token& token : tokens) {
        if (token.length == 0) {
            literals.write(sink, token.literal);
            continue;
        }
        int length = lengthCode(token.length);
        literals.write(sink, 257 + length);
        // The extra bits hold the offset from the code's base: length 14 sends 14 - 13 = 1 in one
        // bit.
        sink.bits(token.length - lengthBase[length], lengthExtra[length]);
        int distance = distanceCode(token.distance);
        distances.write(sink, distance);
        sink.bits(token.distance - distanceBase[distance], distanceExtra[distance]);
    }
    literals.write(sink, endOfBlock);
}

void writeDynamicHeader(BitSink& sink, const DynamicCodes& codes) {
    sink.bits(codes.literalCount - 257, 5);
    sink.bits(codes.distanceCount - 1, 5);
    sink.bits(codes.codeLengthCount - 4, 4);
    for (int i = 0; i < codes.codeLengthCount; ++i) {
        sink.bits(codes.codeLengths.lengths[codeLengthOrder[i]], 3);
    }
    for (const LengthRun& run : codes.runs) {
        codes.codeLengths.write(sink, run.symbol);
        sink.bits(run.extra, runExtraBits(run.symbol));
    }
}

void writeStored(BitSink& sink, std::span<const uint8_t> raw, bool last) {
    // A stored block holds at most 65535 bytes; an empty input still needs one block.
    std::size_t offset = 0;
    do {
        std::size_t length = std::min(raw.size() - offset, maxStoredLength);
        // Only the last piece of the last block may carry the final flag. 70000 bytes split into
        // 65535 and 4465, and the first piece leaves it clear.
        bool final = last && offset + length == raw.size();
        sink.bits(final ? 1 : 0, 1);
        sink.bits(0, 2);
        // The length field of a stored block starts on a byte boundary.
        sink.alignToByte();
        sink.bits(static_cast<uint32_t>(length), 16);
        // The format repeats the length as its complement, which a decoder can check.
        sink.bits(static_cast<uint32_t>(~length & 0xFFFF), 16);
        for (std::size_t k = 0; k < length; ++k) {
            sink.bits(raw[offset + k], 8);
        }
        offset += length;
    } while (offset < raw.size());
}

uint64_t storedBits(std::size_t rawSize) {
    uint64_t blocks = rawSize == 0 ? 1 : (rawSize + maxStoredLength - 1) / maxStoredLength;
    // Per block: 3 header bits, at most 7 of padding, and 32 for the length and its complement.
    return blocks * (3 + 7 + 32) + 8 * static_cast<uint64_t>(rawSize);
}

void writeBlock(BitSink& sink, std::span<const Token> tokens, std::span<const uint8_t> raw, bool last,
                BlockChoice choice) {
    static const PrefixCode fixedLiterals = fixedLiteralCode();
    static const PrefixCode fixedDistances = fixedDistanceCode();
    std::vector<uint32_t> literalFrequencies(literalAlphabet, 0);
    std::vector<uint32_t> distanceFrequencies(distanceAlphabet, 0);
    literalFrequencies[endOfBlock] = 1;
    for (const Token& token : tokens) {
        if (token.length == 0) {
            ++literalFrequencies[token.literal];
        } else {
            ++literalFrequencies[257 + lengthCode(token.length)];
            ++distanceFrequencies[distanceCode(token.distance)];
        }
    }
    // Built even when another kind is requested, though only the comparison and the dynamic case
    // use it.
    DynamicCodes dynamic = buildDynamicCodes(literalFrequencies, distanceFrequencies);
    if (choice == BlockChoice::Smallest) {
        uint64_t dynamicCost = dynamic.headerBits + tokenBits(tokens, dynamic.literals, dynamic.distances);
        uint64_t fixedCost = tokenBits(tokens, fixedLiterals, fixedDistances);
        uint64_t storedCost = storedBits(raw.size());
        // Stored must be strictly smaller to win, and a tie between fixed and dynamic goes to
        // fixed.
        choice = storedCost < std::min(fixedCost, dynamicCost) ? BlockChoice::Stored
                 : fixedCost <= dynamicCost                    ? BlockChoice::Fixed
                                                               : BlockChoice::Dynamic;
    }
    switch (choice) {
    case BlockChoice::Stored:
        writeStored(sink, raw, last);
        break;
    case BlockChoice::Fixed:
        sink.bits(last ? 1 : 0, 1);
        sink.bits(1, 2);
        writeTokens(sink, tokens, fixedLiterals, fixedDistances);
        break;
    default:
        sink.bits(last ? 1 : 0, 1);
        sink.bits(2, 2);
        writeDynamicHeader(sink, dynamic);
        writeTokens(sink, tokens, dynamic.literals, dynamic.distances);
        break;
    }
}

} // namespace

// `frequencies` must not be empty. It is taken by value because the counts are altered on the way
// to codes within `limit`.
std::vector<uint8_t> prefixCodeLengths(std::vector<uint32_t> frequencies, int limit) {
    std::size_t used = 0;
    for (uint32_t frequency : frequencies) {
        used += frequency != 0 ? 1 : 0;
    }
    // A code needs two symbols to be complete: lend a count to the first unused ones.
    for (std::size_t symbol = 0; used < 2 && symbol < frequencies.size(); ++symbol) {
        // A block without matches has no distance symbols at all; symbols 0 and 1 then get one bit
        // each.
        if (frequencies[symbol] == 0) {
            frequencies[symbol] = 1;
            ++used;
        }
    }
    for (;;) {
        std::vector<uint8_t> lengths = huffmanLengths(frequencies);
        if (*std::max_element(lengths.begin(), lengths.end()) <= limit) {
            return lengths;
        }
        // Flattening the counts shortens the deepest codes; all ones gives a balanced tree.
        for (uint32_t& frequency : frequencies) {
            if (frequency != 0) {
                // Setting the low bit keeps used symbols above zero: 1000 goes to 501, then 251.
                // At all ones the 286 literal symbols need at most 9 bits and the 19 code lengths
                // at most 5, so the limits of 15 and 7 are met and the loop ends.
                frequency = (frequency >> 1) | 1;
            }
        }
    }
}

Bytes deflateRaw(std::span<const uint8_t> input, DeflateOptions options) {
    std::vector<Token> tokens = findTokens(input, options.findMatches);
    BitSink sink;
    // A block size of 0 would never advance `first`, so at least one token goes into each block.
    std::size_t blockSymbols = std::max<std::size_t>(options.blockSymbols, 1);
    std::size_t first = 0;
    std::size_t rawStart = 0;
    // The body runs once even without tokens, so empty input still yields a final block.
    do {
        std::size_t end = std::min(tokens.size(), first + blockSymbols);
        std::size_t rawEnd = rawStart;
        for (std::size_t k = first; k < end; ++k) {
            // Adds up the input bytes behind these tokens, which writeBlock needs if it stores the
            // block uncompressed.
            rawEnd += tokens[k].length == 0 ? 1 : tokens[k].length;
        }
        std::span<const Token> blockTokens(tokens.data() + first, end - first);
        writeBlock(sink, blockTokens, input.subspan(rawStart, rawEnd - rawStart), end == tokens.size(),
                   options.blocks);
        first = end;
        rawStart = rawEnd;
    } while (first < tokens.size());
    return sink.finish();
}

Bytes zlibCompress(std::span<const uint8_t> input, DeflateOptions options) {
    ByteWriter out;
    // CMF 0x78: DEFLATE with a 32 KiB window; FLG 0xDA: best compression, header divisible by 31.
    out.u8(0x78);
    out.u8(0xDA);
    out.append(deflateRaw(input, options));
    // The checksum covers the uncompressed input and is big-endian; deflateRaw has already padded
    // its output to a whole byte.
    out.u32(adler32(input));
    return out.take();
}

} // namespace datakit

/*
 * Folds 64-byte message blocks into the eight-word hash state, by plain arithmetic or by x86 SHA
 * instructions. Both routes take the same state layout and the same round constants, so they are
 * interchangeable between blocks. The processor query must succeed before the instruction route is
 * entered, as the compiler is told to emit those instructions there regardless of the machine. On
 * other compilers or processors the query answers false and the second route forwards to the
 * first.
 */
#include "runtime/io/Sha256Blocks.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VP_SHA_EXTENSIONS 1
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace j2me::sha256detail {
namespace {

constexpr std::array<uint32_t, 64> roundConstants = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// The count must be 1 to 31: 0 would shift by 32, which is undefined for a 32-bit value.
constexpr uint32_t rotateRight(uint32_t value, int count) {
    return (value >> count) | (value << (32 - count));
}

uint32_t loadBigEndian32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
           static_cast<uint32_t>(p[2]) << 8 | p[3];
}

} // namespace

void compressBlocksPortable(State& state, const uint8_t* blocks, std::size_t count) {
    for (; count > 0; --count, blocks += 64) {
        uint32_t w[64];
        for (int i = 0; i < 16; ++i) {
            w[i] = loadBigEndian32(blocks + 4 * i);
        }
        // Each word needs those 2, 7, 15 and 16 places back, so the schedule must be filled in
        // ascending order.
        for (int i = 16; i < 64; ++i) {
            uint32_t s0 = rotateRight(w[i - 15], 7) ^ rotateRight(w[i - 15], 18) ^ (w[i - 15] >> 3);
            uint32_t s1 = rotateRight(w[i - 2], 17) ^ rotateRight(w[i - 2], 19) ^ (w[i - 2] >> 10);
            w[i] = w[i - 16] + s0 + w[i - 7] + s1;
        }
        uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
        uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
        for (int i = 0; i < 64; ++i) {
            uint32_t s1 = rotateRight(e, 6) ^ rotateRight(e, 11) ^ rotateRight(e, 25);
            uint32_t choice = (e & f) ^ (~e & g);
            uint32_t t1 = h + s1 + choice + roundConstants[i] + w[i];
            uint32_t s0 = rotateRight(a, 2) ^ rotateRight(a, 13) ^ rotateRight(a, 22);
            uint32_t majority = (a & b) ^ (a & c) ^ (b & c);
            uint32_t t2 = s0 + majority;
            // The variables move down one place, last first, so each is read before it is
            // overwritten; e must take d + t1 before d changes.
            h = g;
            g = f;
            f = e;
            e = d + t1;
            d = c;
            c = b;
            b = a;
            a = t1 + t2;
        }
        // The block's result is added to the state it started from, which then feeds the next
        // block.
        state[0] += a;
        state[1] += b;
        state[2] += c;
        state[3] += d;
        state[4] += e;
        state[5] += f;
        state[6] += g;
        state[7] += h;
    }
}

#if VP_SHA_EXTENSIONS

bool hasShaExtensions() {
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    // The shuffle, align and blend intrinsics below need SSSE3 (bit 9) and SSE4.1 (bit 19) besides
    // the SHA instructions.
    const bool ssse3AndSse41 = (ecx & (1u << 9)) != 0 && (ecx & (1u << 19)) != 0;
    if (!ssse3AndSse41 || !__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx)) {
        return false;
    }
    return (ebx & (1u << 29)) != 0;
}

/* The state lives in two registers as ABEF and CDGH, the order the round instruction wants. Each
   group of four rounds adds the round constants to four message words; the message schedule is
   extended four words at a time by sha256msg1/sha256msg2, working four groups ahead. */
__attribute__((target("sha,sse4.1,ssse3"))) void
compressBlocksWithShaExtensions(State& state, const uint8_t* blocks, std::size_t count) {
    // Reverses the bytes within each 32-bit lane, since message words are big-endian.
    const __m128i byteSwap = _mm_set_epi64x(0x0c0d0e0f08090a0bULL, 0x0405060700010203ULL);
    // Register names list lanes from high to low. Loading a, b, c, d and swapping neighbours gives
    // cdab; reversing e to h gives efgh. The align and blend then pick the halves that form abef
    // and cdgh.
    __m128i cdab = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[0])), 0xB1);
    __m128i efgh = _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(&state[4])), 0x1B);
    __m128i abef = _mm_alignr_epi8(cdab, efgh, 8);
    __m128i cdgh = _mm_blend_epi16(efgh, cdab, 0xF0);

    for (; count > 0; --count, blocks += 64) {
        const __m128i abefSaved = abef;
        const __m128i cdghSaved = cdgh;
        __m128i words[4];
        for (int i = 0; i < 4; ++i) {
            words[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(blocks + 16 * i)),
                                        byteSwap);
        }
        for (int group = 0; group < 16; ++group) {
            // The four registers form a ring: group 5 uses words[1], which by then holds w[20] to
            // w[23].
            __m128i& current = words[group & 3];
            __m128i message = _mm_add_epi32(
                current, _mm_loadu_si128(reinterpret_cast<const __m128i*>(&roundConstants[4 * group])));
            // Two rounds use the low two words of message. The result is the new ABEF, while the
            // old ABEF serves as the new CDGH, so the variables swap roles here and swap back at
            // the second call.
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            if (group >= 3 && group <= 14) {
                __m128i& next = words[(group + 1) & 3];
                // Completes the next group's words: next already holds the w[i-16] and s0 part,
                // the align supplies w[i-7], and sha256msg2 adds s1. In group 3 the align yields
                // w[9] to w[12] for w[16] to w[19].
                next = _mm_add_epi32(next, _mm_alignr_epi8(current, words[(group + 3) & 3], 4));
                next = _mm_sha256msg2_epu32(next, current);
            }
            // The shuffle brings the upper two message words down for the remaining two rounds.
            abef = _mm_sha256rnds2_epu32(abef, cdgh, _mm_shuffle_epi32(message, 0x0E));
            if (group >= 1 && group <= 12) {
                // Must follow the step above, which still reads these words unmodified. It stops
                // after group 12, whose result becomes w[60] to w[63].
                __m128i& previous = words[(group + 3) & 3];
                previous = _mm_sha256msg1_epu32(previous, current);
            }
        }
        abef = _mm_add_epi32(abef, abefSaved);
        cdgh = _mm_add_epi32(cdgh, cdghSaved);
    }

    // Undoes the initial rearrangement, so the state is stored in plain a to h order.
    __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[0]), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&state[4]), _mm_alignr_epi8(dchg, feba, 8));
}

#else

bool hasShaExtensions() {
    return false;
}

void compressBlocksWithShaExtensions(State& state, const uint8_t* blocks, std::size_t count) {
    compressBlocksPortable(state, blocks, count);
}

#endif

} // namespace j2me::sha256detail

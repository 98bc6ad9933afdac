#pragma once
// A level script: big-endian 16-bit words, each instruction an opcode followed by its operands.
// Running it carries out instructions on the game canvas until one that waits (for the bars, a
// key, a timer or the level's end) or the script's end.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"

#include <cstdint>

namespace j2me {

class n;

class c : public Object {
public:
    c() = default;

    // Takes `bytes` as the script and starts it from its first instruction.
    void a(Arr<int8_t> bytes);
    // Runs instructions on `canvas` until one that waits or the end; returns how many ran. An
    // opcode outside the instruction table ends the run without being counted.
    int32_t a(Ref<n> canvas);
    // Reads the next word; past the end 0x80000000 (a missing operand).
    int32_t a();

    virtual void digest(DigestContext& d) { digestFields(*this, d); }

    // Words (opcode and operands) of an instruction, 0 for a number that is none; and whether
    // the run stops after it.
    static int32_t wordsOf(int32_t opcode);
    static bool waitsAfter(int32_t opcode);

    static constexpr int32_t missingWord = INT32_MIN;
    static constexpr int32_t mostOperands = 5;

#define VP_C_FIELDS(X)                                                                                       \
    X(Arr<int8_t>, a_Ab, nullptr) /* the instruction bytes */                                                \
    X(int32_t, a_i, 0)            /* the read position in bytes */                                           \
    X(bool, a_z, false)           /* finished */
    VP_DECLARE_ROOT_FIELDS(VP_C_FIELDS)
};

} // namespace j2me

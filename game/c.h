#pragma once
// A level script: big-endian 16-bit words, each instruction an opcode followed by its operands.
// Running it carries out instructions on the game canvas until one that waits (for the bars, a
// key, a timer or the level's end) or the script's end.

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

    virtual void digest(DigestContext& d) {
        d.add("a_Ab", a_Ab);
        d.add("a_i", a_i);
        d.add("a_z", a_z);
    }

    // Words (opcode and operands) of an instruction, 0 for a number that is none; and whether
    // the run stops after it.
    static int32_t wordsOf(int32_t opcode);
    static bool waitsAfter(int32_t opcode);

    static constexpr int32_t missingWord = INT32_MIN;
    static constexpr int32_t mostOperands = 5;

    Arr<int8_t> a_Ab; // the instruction bytes
    int32_t a_i = 0;  // the read position in bytes
    bool a_z = false; // finished
};

} // namespace j2me

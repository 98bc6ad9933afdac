#include "game/c.h"

#include "game/format/Script.h"
#include "game/n.h"
#include "runtime/lang/Trace.h"

namespace j2me {

namespace {

// Words of each instruction by opcode (opcode included); 0 marks a number that is no instruction.
constexpr const auto& instructionWords = format::script::instructionWords;
constexpr int32_t highestOpcode = format::script::highestOpcode;

} // namespace

int32_t c::wordsOf(int32_t opcode) {
    return opcode >= 0 && opcode <= highestOpcode ? instructionWords[opcode] : 0;
}

// The bars' instructions wait for the bars, the dialog for its key, 18 for its timer and 21 for
// the level's end; the rest run straight on.
bool c::waitsAfter(int32_t opcode) {
    switch (opcode) {
    case format::script::openDialog:
    case format::script::say:
    case format::script::closeDialog:
    case format::script::wait:
    case format::script::endLevel:
    case format::script::startCutScene:
    case format::script::endCutScene:
    case format::script::closeDialogAgain:
    case format::script::closeToBlack:
        return true;
    default:
        return false;
    }
}

void c::a(Arr<int8_t> bytes) {
    trace("c.a([B)V");
    a_Ab = std::move(bytes);
    a_i = 0;
    a_z = false;
}

int32_t c::a() {
    trace("c.a()I");
    if (!a_Ab || a_i < 0 || a_i + 2 > a_Ab->length) {
        return missingWord;
    }
    int32_t word = (a_Ab[a_i] << 8) | (a_Ab[a_i + 1] & 0xFF);
    a_i += 2;
    return word;
}

int32_t c::a(Ref<n> canvas) {
    trace("c.a(Ln;)I");
    int32_t count = 0;
    for (;;) {
        int32_t length = a_Ab ? a_Ab->length : 0;
        if (a_i >= length - 1) {
            a_z = true;
            break;
        }
        int32_t opcode = a();
        int32_t words = wordsOf(opcode);
        if (words == 0) {
            break;
        }
        int32_t operands[mostOperands] = {};
        for (int32_t k = 0; k < words - 1; ++k) {
            operands[k] = a();
        }
        canvas->runInstruction(opcode, operands);
        ++count;
        if (waitsAfter(opcode)) {
            break;
        }
    }
    return count;
}

} // namespace j2me

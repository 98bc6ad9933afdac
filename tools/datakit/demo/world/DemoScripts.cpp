// The level script builder: checks each instruction's operand count as it is put and writes the
// script's words.

#include "tools/datakit/demo/world/DemoScripts.h"

#include "tools/datakit/Errors.h"

#include <string>

namespace datakit::demo {

// Both checks run before the first byte is appended, so a refused instruction leaves `data`
// holding whole instructions only. The chain carries on regardless.
ScriptBuilder& ScriptBuilder::put(std::initializer_list<int> words) {
    int opcode = *words.begin();
    // The range test guards the table lookup. A number that is no instruction has 0 words there
    // and cannot match, since the opcode itself counts as one.
    if (opcode < 1 || opcode > op::Highest || instructionWords[opcode] != static_cast<int>(words.size())) {
        faults.note(j2me::sys::makeError("script instruction " + std::to_string(opcode) +
                                         " with a wrong operand count"));
        return *this;
    }
    for (int word : words) {
        // Signed and unsigned 16-bit values both pass: -1 and 65535 are each written as FF FF, and
        // decodeScript gives both back as -1.
        if (word < -32768 || word > 65535) {
            faults.note(
                j2me::sys::makeError("script operand " + std::to_string(word) + " does not fit 16 bits"));
            return *this;
        }
    }
    for (int word : words) {
        data.push_back(static_cast<uint8_t>(word >> 8 & 0xFF));
        data.push_back(static_cast<uint8_t>(word & 0xFF));
    }
    return *this;
}

Result<Bytes> ScriptBuilder::bytes() const {
    TRY_VOID(faults.result());
    TRY_VOID(require(data.size() <= 0xFFFF, "object script too long"));
    return data;
}

bool decodeScript(const Bytes& script, std::vector<Instruction>& out) {
    std::size_t at = 0;
    // Needs two bytes left at `at`; both callers test this first.
    auto word = [&] {
        auto value = static_cast<int16_t>(script[at] << 8 | script[at + 1]);
        at += 2;
        return static_cast<int>(value);
    };
    while (at + 1 < script.size()) {
        Instruction instruction;
        instruction.opcode = word();
        if (instruction.opcode < 1 || instruction.opcode > op::Highest ||
            instructionWords[instruction.opcode] == 0) {
            return false;
        }
        for (int k = 1; k < instructionWords[instruction.opcode]; ++k) {
            if (at + 1 >= script.size()) {
                return false;
            }
            instruction.operands[k - 1] = word();
        }
        out.push_back(instruction);
    }
    // A single byte left over ends the loop and fails here.
    return at == script.size();
}

} // namespace datakit::demo

/*
 * Turns UTF-8 strings into a length-prefixed binary table. The UTF-16 decoder also serves as the
 * validator: the encoder discards its result and writes the original bytes.
 */
#include "tools/datakit/TextTable.h"

#include "tools/datakit/Errors.h"

namespace datakit {

Result<std::u16string> utf16Of(const std::string& utf8) {
    std::u16string out;
    std::size_t i = 0;
    while (i < utf8.size()) {
        uint8_t lead = static_cast<uint8_t>(utf8[i]);
        // The lead byte's high bits give the number of continuation bytes: 0xC3 gives 1, 0xE2
        // gives 2, and both a four-byte lead (0xF0) and a stray continuation byte (0x80) give -1.
        int extra = lead < 0x80 ? 0 : (lead & 0xE0) == 0xC0 ? 1 : (lead & 0xF0) == 0xE0 ? 2 : -1;
        if (extra < 0 || i + extra >= utf8.size()) {
            return j2me::sys::makeError("text is not UTF-8 of at most three bytes per character: " + utf8);
        }
        uint32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : lead & 0x0F;
        for (int k = 1; k <= extra; ++k) {
            uint8_t next = static_cast<uint8_t>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return j2me::sys::makeError("text is not UTF-8: " + utf8);
            }
            // Each continuation byte adds six bits: C3 A9 becomes 0x03 << 6 | 0x29 = 0xE9.
            code = code << 6 | (next & 0x3F);
        }
        out.push_back(static_cast<char16_t>(code));
        i += 1 + extra;
    }
    return out;
}

Result<Bytes> encodeTextTable(const std::vector<std::string>& texts) {
    TRY_VOID(require(texts.size() <= 0x7FFF, "text table with too many texts"));
    ByteWriter out;
    out.u16(static_cast<uint32_t>(texts.size()));
    for (const std::string& text : texts) {
        TRY_VOID(utf16Of(text)); // refuses what the game could not decode
        TRY_VOID(require(text.size() <= 0x7FFF, "text too long for a text table"));
        // The length counts UTF-8 bytes, not characters.
        out.u16(static_cast<uint32_t>(text.size()));
        out.text(text);
    }
    return out.take();
}

} // namespace datakit

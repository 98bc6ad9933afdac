/*
 * Packs menu items, behaviour tables and the progress record into fixed big-endian layouts through
 * ByteWriter. A menu item becomes one 32-bit entry, and the table encoder strings these together;
 * the other two encoders write their fields straight out in declaration order. Neither table
 * carries a count, so a reader has to know the size beforehand. A refused value ends the whole
 * encoding with its reason.
 */
#include "tools/datakit/GameRecords.h"

#include "tools/datakit/Errors.h"

namespace datakit {

Result<uint32_t> menuEntry(const MenuItem& item) {
    TRY_VOID(require(item.textId >= 0 && item.textId <= 255 && item.target >= 0 && item.target <= 255,
                     "menu item text or target beyond 8 bits"));
    // Text 5, first of page, selectable and target 3 give 0x30A05 before the kind is added from
    // bit 12 up.
    return static_cast<uint32_t>(item.textId) |
           (item.firstOfPage ? uint32_t{format::menu::firstOfPage} : 0u) |
           (item.lastOfPage ? uint32_t{format::menu::lastOfPage} : 0u) |
           (item.selectable ? uint32_t{format::menu::selectable} : 0u) |
           static_cast<uint32_t>(item.kind) << format::menu::kindShift |
           static_cast<uint32_t>(item.target) << format::menu::targetShift;
}

Result<Bytes> encodeMenuTable(const std::vector<MenuItem>& items) {
    ByteWriter out;
    for (const MenuItem& item : items) {
        TRY(uint32_t entry, menuEntry(item));
        out.u32(entry);
    }
    return out.take();
}

Bytes encodeBehaviourTable(const BehaviourTable& table) {
    ByteWriter out;
    for (const auto& row : table) {
        for (int8_t entry : row) {
            // Negative entries keep their two's complement byte: -1 is written as 0xFF.
            out.u8(static_cast<uint8_t>(entry));
        }
    }
    return out.take();
}

Result<Bytes> encodeProgressRecord(const ProgressRecord& record) {
    TRY_VOID(require(record.attackPower >= 0 && record.attackPower <= 0xFFFF && record.highScore >= 0 &&
                         record.highScore <= 0xFFFF,
                     "progress record value beyond 16 bits"));
    ByteWriter out;
    out.u8(static_cast<uint32_t>(record.version));
    out.u8(record.needLanguage ? 1 : 0);
    out.u8(static_cast<uint32_t>(record.languageItem));
    out.u8(static_cast<uint32_t>(record.comboLength));
    out.u16(static_cast<uint32_t>(record.attackPower));
    out.u8(static_cast<uint32_t>(record.unlockedLevel));
    for (bool flag : record.progressFlags) {
        out.u8(flag ? 1 : 0);
    }
    out.u16(static_cast<uint32_t>(record.highScore));
    return out.take();
}

} // namespace datakit

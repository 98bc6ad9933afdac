/*
 * Turns script text into a schedule keyed by tick and plays back one tick's entries as key events.
 * The layout picks a loop, which feeds a cursor over the text to readTriple; that inserts an entry
 * only once all three fields have been read. Reading adds to the caller's schedule without
 * clearing it, so several scripts can be merged, and delivery leaves it unchanged.
 */
#include "runtime/bridge/KeyScript.h"

#include "runtime/bridge/Bridge.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace j2me {

namespace {

enum class OutOfRange { Clamp, Reject };

// A cursor over script text that reads one field at a time. A field that cannot be read leaves
// the cursor where it was.
class FieldReader {
public:
    explicit FieldReader(std::string_view text) : text_(text) {}

    std::optional<int64_t> number(int64_t low, int64_t high, OutOfRange outOfRange) {
        skipBlanks();
        // Digits are scanned with a local index that is stored back only on success, so a failed
        // number consumes nothing but the blanks before it.
        std::size_t at = position_;
        bool negative = false;
        if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) {
            negative = text_[at] == '-';
            ++at;
        }
        const std::size_t digitsStart = at;
        // The magnitude saturates at 2^63, past every value in range, so it can never wrap.
        uint64_t magnitude = 0;
        for (; at < text_.size() && text_[at] >= '0' && text_[at] <= '9'; ++at) {
            const uint64_t digit = static_cast<uint64_t>(text_[at] - '0');
            // The division test comes first because a larger magnitude times 10 could wrap. At
            // exactly cap / 10 the product plus 9 is one above the cap, still fits in 64 bits, and
            // is trimmed by min.
            magnitude =
                magnitude > magnitudeCap / 10 ? magnitudeCap : std::min(magnitude * 10 + digit, magnitudeCap);
        }
        if (at == digitsStart) {
            return std::nullopt;
        }
        // The largest magnitude in range on this side of zero; -low cannot overflow as unsigned.
        const uint64_t limit =
            negative ? uint64_t{0} - static_cast<uint64_t>(low) : static_cast<uint64_t>(high);
        // With 32-bit ticks, -2147483648 has the limit 2147483648 and passes, while +2147483648
        // exceeds 2147483647: Reject fails it, Clamp returns 2147483647.
        if (magnitude > limit && outOfRange == OutOfRange::Reject) {
            return std::nullopt;
        }
        position_ = at;
        if (magnitude > limit) {
            return negative ? low : high;
        }
        // Negated as unsigned because a magnitude of 2^63, the lowest int64_t, has no positive
        // signed counterpart.
        return negative ? static_cast<int64_t>(uint64_t{0} - magnitude) : static_cast<int64_t>(magnitude);
    }

    std::optional<std::string_view> word() {
        skipBlanks();
        const std::size_t start = position_;
        while (position_ < text_.size() && !isBlank(text_[position_])) {
            ++position_;
        }
        if (position_ == start) {
            return std::nullopt;
        }
        return text_.substr(start, position_ - start);
    }

private:
    static constexpr uint64_t magnitudeCap = uint64_t{1} << 63;

    static bool isBlank(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void skipBlanks() {
        while (position_ < text_.size() && isBlank(text_[position_])) {
            ++position_;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

struct TickRange {
    int64_t low;
    int64_t high;
};
constexpr TickRange wideTicks{std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()};
constexpr TickRange narrowTicks{std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};

// Reads one triple; false, adding nothing, when it cannot be read whole.
bool readTriple(FieldReader& reader, TickRange ticks, OutOfRange outOfRange, KeySchedule& schedule) {
    const std::optional<int64_t> tick = reader.number(ticks.low, ticks.high, outOfRange);
    if (!tick) {
        return false;
    }
    // A word runs to the next blank, so "10+ 53" reads as a press of 53 at tick 10, but "10 +53"
    // takes "+53" as the word and then lacks a code.
    const std::optional<std::string_view> action = reader.word();
    if (!action) {
        return false;
    }
    const std::optional<int64_t> code =
        reader.number(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), outOfRange);
    if (!code) {
        return false;
    }
    schedule.emplace(*tick, ScriptedKey{*action == "+", static_cast<int32_t>(*code)});
    return true;
}

void readFreeRunning(std::string_view text, KeySchedule& schedule) {
    FieldReader reader(text);
    // Each success moves the cursor forward, so the loop ends at the latest when the text runs
    // out.
    while (readTriple(reader, wideTicks, OutOfRange::Clamp, schedule)) {
    }
}

void readOnePerLine(std::string_view text, KeySchedule& schedule) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // The reader sees one line only, so skipping blanks cannot borrow a missing field from the
        // next line.
        FieldReader line(text.substr(0, end));
        readTriple(line, narrowTicks, OutOfRange::Reject, schedule);
        // The last line may lack a newline; npos + 1 would wrap to 0, remove nothing and loop
        // forever.
        if (end == std::string_view::npos) {
            break;
        }
        text.remove_prefix(end + 1);
    }
}

} // namespace

void readKeyScript(std::string_view text, ScriptLayout layout, KeySchedule& schedule) {
    switch (layout) {
    case ScriptLayout::FreeRunning:
        readFreeRunning(text, schedule);
        break;
    case ScriptLayout::OnePerLine:
        readOnePerLine(text, schedule);
        break;
    }
}

void deliverScriptedKeys(const KeySchedule& schedule, int64_t tick) {
    // A tick without entries gives an empty range. Only an exact match counts, so entries of a
    // tick that is never passed in are not delivered later.
    const auto [first, end] = schedule.equal_range(tick);
    for (auto entry = first; entry != end; ++entry) {
        if (entry->second.press) {
            deliverKeyPressed(entry->second.code);
        } else {
            deliverKeyReleased(entry->second.code);
        }
    }
}

} // namespace j2me

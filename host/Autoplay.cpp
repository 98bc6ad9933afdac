#include "host/Autoplay.h"

#include "runtime/sys/Files.h"

#include <limits>
#include <optional>

namespace j2mehost {

namespace {

// Reads the script the way a formatted scan reads whitespace-separated fields: each field skips
// the white space before it, and a number needs at least one digit after its optional sign.
class ScriptReader {
public:
    explicit ScriptReader(std::string_view text) : text_(text) {}

    std::optional<int64_t> number(int64_t low, int64_t high) {
        skipSpace();
        std::size_t at = position_;
        bool negative = false;
        if (at < text_.size() && (text_[at] == '+' || text_[at] == '-')) {
            negative = text_[at] == '-';
            ++at;
        }
        std::size_t digitsStart = at;
        // A magnitude past the range only saturates; it can never wrap.
        uint64_t magnitude = 0;
        constexpr uint64_t cap = uint64_t{1} << 63;
        while (at < text_.size() && text_[at] >= '0' && text_[at] <= '9') {
            magnitude =
                magnitude > cap / 10 ? cap : std::min<uint64_t>(magnitude * 10 + (text_[at] - '0'), cap);
            ++at;
        }
        if (at == digitsStart) {
            return std::nullopt;
        }
        position_ = at;
        if (negative) {
            return magnitude >= cap ? low : std::max(low, -static_cast<int64_t>(magnitude));
        }
        return magnitude >= static_cast<uint64_t>(high) ? high : static_cast<int64_t>(magnitude);
    }

    std::optional<std::string_view> word() {
        skipSpace();
        std::size_t start = position_;
        while (position_ < text_.size() && !isSpace(text_[position_])) {
            ++position_;
        }
        if (position_ == start) {
            return std::nullopt;
        }
        return text_.substr(start, position_ - start);
    }

private:
    static bool isSpace(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    }
    void skipSpace() {
        while (position_ < text_.size() && isSpace(text_[position_])) {
            ++position_;
        }
    }

    std::string_view text_;
    std::size_t position_ = 0;
};

} // namespace

void parseAutoplayScript(std::string_view text, AutoplaySchedule& schedule) {
    ScriptReader reader(text);
    for (;;) {
        std::optional<int64_t> tick =
            reader.number(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max());
        if (!tick) {
            return;
        }
        std::optional<std::string_view> action = reader.word();
        if (!action) {
            return;
        }
        std::optional<int64_t> code =
            reader.number(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        if (!code) {
            return;
        }
        schedule.emplace(*tick, AutoplayEntry{*action == "+", static_cast<int32_t>(*code)});
    }
}

bool readAutoplayFile(const std::string& path, AutoplaySchedule& schedule) {
    std::vector<uint8_t> bytes;
    if (!j2me::sys::readWholeFile(path, bytes)) {
        return false;
    }
    parseAutoplayScript(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                        schedule);
    return true;
}

} // namespace j2mehost

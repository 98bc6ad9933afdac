#include "replay/InputScript.h"

#include <limits>
#include <optional>
#include <string_view>

namespace j2mehost {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// A cursor over one line. Items are read as the C library's scanf reads "%d %s %d": blanks before
// an item are skipped; a number is an optional sign directly followed by at least one digit and
// ends at the first other character; a word is a run of non-blank characters.
class LineReader {
public:
    explicit LineReader(std::string_view line) : line_(line) {}

    // A number outside the 32-bit range fails the line rather than wrapping into another key.
    std::optional<int32_t> number() {
        skipBlanks();
        std::size_t i = position_;
        bool negative = false;
        if (i < line_.size() && (line_[i] == '+' || line_[i] == '-')) {
            negative = line_[i] == '-';
            ++i;
        }
        std::size_t digitsStart = i;
        int64_t magnitude = 0;
        for (; i < line_.size() && line_[i] >= '0' && line_[i] <= '9'; ++i) {
            if (magnitude <= limit) {
                magnitude = magnitude * 10 + (line_[i] - '0');
            }
        }
        if (i == digitsStart) {
            return std::nullopt;
        }
        int64_t value = negative ? -magnitude : magnitude;
        if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
            return std::nullopt;
        }
        position_ = i;
        return static_cast<int32_t>(value);
    }

    std::optional<std::string_view> word() {
        skipBlanks();
        std::size_t start = position_;
        while (position_ < line_.size() && !isBlank(line_[position_])) {
            ++position_;
        }
        if (position_ == start) {
            return std::nullopt;
        }
        return line_.substr(start, position_ - start);
    }

private:
    // Past this the value is out of range whatever follows; stop growing it.
    static constexpr int64_t limit = int64_t{1} << 40;

    void skipBlanks() {
        while (position_ < line_.size() && isBlank(line_[position_])) {
            ++position_;
        }
    }

    std::string_view line_;
    std::size_t position_ = 0;
};

void readLine(std::string_view line, InputScript& script) {
    LineReader reader(line);
    std::optional<int32_t> tick = reader.number();
    if (!tick) {
        return;
    }
    std::optional<std::string_view> action = reader.word();
    if (!action) {
        return;
    }
    std::optional<int32_t> code = reader.number();
    if (!code) {
        return;
    }
    script.emplace(*tick, ScriptEntry{*action == "+", *code});
}

} // namespace

InputScript readInputScript(std::span<const uint8_t> text) {
    std::string_view all(reinterpret_cast<const char*>(text.data()), text.size());
    InputScript script;
    while (!all.empty()) {
        std::size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        readLine(line, script);
        if (end == std::string_view::npos) {
            break;
        }
        all.remove_prefix(end + 1);
    }
    return script;
}

} // namespace j2mehost

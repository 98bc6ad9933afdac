#pragma once
// Where the replay checker's text goes: the program writes to standard output and standard error,
// tests collect both into strings.

#include <string>
#include <string_view>

namespace j2mehost {

class Console {
public:
    virtual ~Console() = default;
    // Progress lines and the verification summary.
    virtual void out(std::string_view text) = 0;
    // Usage errors, mismatch reports, log lines and exception traces.
    virtual void err(std::string_view text) = 0;
};

class StandardConsole final : public Console {
public:
    void out(std::string_view text) override;
    void err(std::string_view text) override;
};

class StringConsole final : public Console {
public:
    void out(std::string_view text) override { output += text; }
    void err(std::string_view text) override { errors += text; }

    std::string output;
    std::string errors;
};

} // namespace j2mehost

#pragma once
// The one way our own code reports a failure: a Result<T> holds either the value or an Error with
// the text to show, and Result<void> holds nothing on success. The text is the whole message a
// user sees, already worded; callers pass it on or add to it, never parse it. Where a caller must
// tell one failure from another, the error type is a struct of its own that still carries the
// text (Result<T, E>, as std::expected has it). Java failures are not carried here: they stay
// JavaThrow.
//
//     Result<std::vector<uint8_t>> readArchive(const std::string& path);
//
//     Result<void> importArchive(const std::string& path) {
//         TRY(auto bytes, readArchive(path)); // returns the Error at once
//         ...
//         return {};
//     }

#include <cassert>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace j2me::sys {

// Why something failed, in words fit to show.
struct Error {
    std::string text;
};

inline Error makeError(std::string text) {
    return Error{std::move(text)};
}

template <typename T, typename E = Error> class [[nodiscard]] Result {
    static_assert(!std::is_same_v<T, E>, "a Result of an error says nothing");

public:
    Result(T value) : held_(std::in_place_index<0>, std::move(value)) {}
    Result(E error) : held_(std::in_place_index<1>, std::move(error)) {}

    bool ok() const { return held_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & {
        assert(ok());
        return std::get<0>(held_);
    }
    const T& value() const& {
        assert(ok());
        return std::get<0>(held_);
    }
    T&& value() && {
        assert(ok());
        return std::get<0>(std::move(held_));
    }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }

    const E& error() const& {
        assert(!ok());
        return std::get<1>(held_);
    }
    E&& error() && {
        assert(!ok());
        return std::get<1>(std::move(held_));
    }
    const std::string& errorText() const { return error().text; }

private:
    std::variant<T, E> held_;
};

template <typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    Result(E error) : error_(std::move(error)), failed_(true) {}

    bool ok() const { return !failed_; }
    explicit operator bool() const { return ok(); }

    const E& error() const& {
        assert(!ok());
        return error_;
    }
    E&& error() && {
        assert(!ok());
        return std::move(error_);
    }
    const std::string& errorText() const { return error().text; }

private:
    E error_;
    bool failed_ = false;
};

} // namespace j2me::sys

#define VP_RESULT_CONCAT_INNER(a, b) a##b
#define VP_RESULT_CONCAT(a, b) VP_RESULT_CONCAT_INNER(a, b)

// TRY(declaration, expression): evaluates the Result `expression`; on failure returns its Error
// from the enclosing function, else moves its value into `declaration`.
#define TRY(declaration, expression)                                                                         \
    auto VP_RESULT_CONCAT(tryResult_, __LINE__) = (expression);                                              \
    if (!VP_RESULT_CONCAT(tryResult_, __LINE__).ok())                                                        \
        return std::move(VP_RESULT_CONCAT(tryResult_, __LINE__)).error();                                    \
    declaration = std::move(VP_RESULT_CONCAT(tryResult_, __LINE__)).value()

// TRY_VOID(expression): returns the Error of a failed Result<void> from the enclosing function.
#define TRY_VOID(expression)                                                                                 \
    do {                                                                                                     \
        auto tryResult_ = (expression);                                                                      \
        if (!tryResult_.ok())                                                                                \
            return std::move(tryResult_).error();                                                            \
    } while (false)

/*
 * Tests the result type that carries either a value or an error text, and the macros that hand a
 * failure up to the caller. Small digit parsers call one another through TRY and TRY_VOID, so an
 * error made at the bottom has to arrive at the top with its text intact.
 */
#include "runtime/sys/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using j2me::sys::Error;
using j2me::sys::makeError;
using j2me::sys::Result;

namespace {

// Both a plain int and an error convert to the result: '7' gives 7, and 'x' gives "not a digit:
// x".
Result<int> parseDigit(char c) {
    if (c < '0' || c > '9')
        return makeError(std::string("not a digit: ") + c);
    return c - '0';
}

// Adds two digits, passing on the first failure unchanged.
Result<int> addDigits(char a, char b) {
    // On failure TRY returns from this function at once, so the second digit is not parsed;
    // otherwise it declares the variable with the value.
    TRY(int first, parseDigit(a));
    TRY(int second, parseDigit(b));
    return first + second;
}

Result<void> requireEven(char c) {
    TRY(int digit, parseDigit(c));
    if (digit % 2 != 0)
        return makeError("odd");
    return {};
}

Result<void> requireBothEven(char a, char b) {
    TRY_VOID(requireEven(a));
    TRY_VOID(requireEven(b));
    return {};
}

} // namespace

TEST(Result, CarriesTheValueOrTheErrorText) {
    struct Case {
        char a, b;
        bool ok;
        int sum;
        const char* error;
    };
    const Case cases[] = {
        {'2', '3', true, 5, ""},
        {'x', '3', false, 0, "not a digit: x"},
        {'2', 'y', false, 0, "not a digit: y"},
        {'x', 'y', false, 0, "not a digit: x"}, // the first failure stops the work
    };
    for (const Case& c : cases) {
        Result<int> sum = addDigits(c.a, c.b);
        // The branches below read either the value or the error, so a wrong state must end the
        // test first.
        ASSERT_EQ(sum.ok(), c.ok) << c.a << c.b;
        if (c.ok)
            EXPECT_EQ(*sum, c.sum);
        else
            EXPECT_EQ(sum.errorText(), c.error);
    }
}

TEST(Result, VoidResultPassesOnTheFirstFailure) {
    EXPECT_TRUE(requireBothEven('2', '4').ok());
    EXPECT_EQ(requireBothEven('3', '4').errorText(), "odd");
    EXPECT_EQ(requireBothEven('2', 'z').errorText(), "not a digit: z");
}

TEST(Result, MovesAValueThatCannotBeCopied) {
    // The return type is spelled out because the two returns have different types.
    auto make = [](bool fail) -> Result<std::unique_ptr<int>> {
        if (fail)
            return Error{"none"};
        return std::make_unique<int>(7);
    };
    Result<std::unique_ptr<int>> held = make(false);
    // The move lets value() hand over the pointer, since a unique_ptr cannot be copied out.
    std::unique_ptr<int> taken = std::move(held).value();
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(*taken, 7);
    EXPECT_FALSE(make(true));
}

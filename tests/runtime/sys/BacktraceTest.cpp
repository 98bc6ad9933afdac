// Stack traces as the replay checker prints them for Java exceptions: return addresses of the
// calling stack, innermost first, and the names the debug information gives them.

#include "runtime/sys/Backtrace.h"
#include "runtime/sys/SymbolName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using j2me::sys::captureStack;
using j2me::sys::describeStackFrame;

// Kept out of line so that each has a frame of its own.
[[gnu::noinline]] std::vector<void*> stackFromInner(int skip) {
    std::vector<void*> frames = captureStack(skip, 8);
    asm volatile("" ::: "memory"); // no tail call: the frame stays until the capture is done
    return frames;
}

[[gnu::noinline]] std::vector<void*> stackFromOuter(int skip) {
    std::vector<void*> frames = stackFromInner(skip);
    asm volatile("" ::: "memory");
    return frames;
}

// The function's name without its namespaces (the debug information may give either form).
std::string functionAt(const std::vector<void*>& frames, std::size_t index) {
    if (index >= frames.size()) {
        return "(no frame)";
    }
    const std::string name = describeStackFrame(frames[index]).function;
    const std::size_t colons = name.rfind("::");
    return colons == std::string::npos ? name : name.substr(colons + 2);
}

TEST(Backtrace, NamesTheCallersInnermostFirst) {
    const std::vector<void*> frames = stackFromOuter(0);
    ASSERT_GE(frames.size(), 3u);
    EXPECT_EQ(functionAt(frames, 0), "stackFromInner");
    EXPECT_EQ(functionAt(frames, 1), "stackFromOuter");
    const j2me::sys::StackFrameInfo inner = describeStackFrame(frames[0]);
    if (!inner.file.empty()) {
        EXPECT_NE(inner.file.find("BacktraceTest.cpp"), std::string::npos) << inner.file;
        EXPECT_GT(inner.line, 10u);
    }
}

TEST(Backtrace, SkipsTheFramesAskedFor) {
    EXPECT_EQ(functionAt(stackFromOuter(1), 0), "stackFromOuter");
}

TEST(Backtrace, NothingForImpossibleRequests) {
    EXPECT_TRUE(captureStack(-1, 4).empty());
    EXPECT_TRUE(captureStack(0, 0).empty());
    EXPECT_TRUE(captureStack(1000, 4).empty());
}

// Both stack walkers show a symbol through the same shortening, whatever form the system hands over.
TEST(Backtrace, SymbolNamesLoseTheirParameterListsInEveryForm) {
    struct Case {
        const char* symbol;
        const char* shown;
    };
    const Case cases[] = {
        {"_ZN2ns1fEiPKc", "ns::f"},                     // mangled
        {"ns::f(int, char const*) const", "ns::f"},     // already readable, with qualifiers
        {"_ZN1a1gIFviEEEvT_", "void a::g<void (int)>"}, // a parameter list inside the template
        {"(anonymous namespace)::h(int)", "(anonymous namespace)::h"},
        {"plain_c_symbol", "plain_c_symbol"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(j2me::sys::readableSymbolName(c.symbol), c.shown) << c.symbol;
    }
    EXPECT_EQ(j2me::sys::readableSymbolName(nullptr), "");
}

} // namespace

/*
 * Throws Java exceptions through the runtime's helpers, catches them as the C++ type JavaThrow and
 * inspects the Throwable inside. The checks cover the object's C++ type, its Java class name, the
 * text from describe, and how long the object lives. The throw hook and the log sink are
 * process-wide settings, so a test that installs one sets it back to null before it ends.
 */
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace j2me;

namespace {

// Copies the text of each line, because a string_view does not own the characters it points to.
struct RecordingSink : LogSink {
    void logLine(std::string_view text) override { lines.emplace_back(text); }
    std::vector<std::string> lines;
};

// Filled by recordHook as "class|message". It outlives a single test, so a test that reads it
// clears it first.
std::vector<std::string> hookCalls;
void recordHook(const char* className, const char* message) {
    hookCalls.push_back(std::string(className) + "|" + message);
}

TEST(Exceptions, RaisedExceptionsAreRuntimeExceptionsReportingTheirClassName) {
    try {
        raise("java.lang.IllegalStateException", "closed player");
    } catch (JavaThrow& thrown) {
        // The Java class is carried as text in className, so the C++ type and the name are checked
        // separately.
        EXPECT_NE(dynamic_cast<RuntimeException*>(thrown.exception.get()), nullptr);
        EXPECT_STREQ(thrown.exception->className, "java.lang.IllegalStateException");
        EXPECT_EQ(describe(thrown), "java.lang.IllegalStateException: closed player");
        // Leaving here skips the FAIL below, which is reached only when raise returns normally.
        return;
    }
    FAIL() << "nothing thrown";
}

TEST(Exceptions, AnEmptyMessageLeavesNoColonAndBytesBecomeOneCharEach) {
    try {
        throwNullPointer();
    } catch (JavaThrow& thrown) {
        EXPECT_EQ(describe(thrown), "java.lang.NullPointerException");
        // The message is an empty String object and not null, so calling length on it works.
        EXPECT_EQ(thrown.exception->getMessage()->length(), 0);
    }
    try {
        raise("java.io.IOException", "missing resource caf\xC3\xA9.png");
    } catch (JavaThrow& thrown) {
        // Each message byte is one char. toString builds 8-bit text (those chars as UTF-8) and
        // takes it back byte by byte, so only ASCII messages come out of a log line unchanged.
        EXPECT_EQ(thrown.exception->message->length(), 26);
        // Byte C3 became the char U+00C3, which encodes as C3 83, and A9 became U+00A9, which
        // encodes as C2 A9.
        EXPECT_EQ(toUtf8(thrown.exception->message), "missing resource caf\xC3\x83\xC2\xA9.png");
        // The class name takes 19 and the colon and space 2. The message takes 28, as its two
        // non-ASCII chars are two bytes each.
        EXPECT_EQ(thrown.exception->toString()->length(), 49);
    }
}

TEST(Exceptions, EndOfFileIsAnIOExceptionObjectAndSkipsTheHook) {
    hookCalls.clear();
    setThrowHook(recordHook);
    try {
        throwEndOfFile();
    } catch (JavaThrow& thrown) {
        EXPECT_NE(dynamic_cast<IOException*>(thrown.exception.get()), nullptr);
        EXPECT_EQ(dynamic_cast<RuntimeException*>(thrown.exception.get()), nullptr);
        EXPECT_EQ(describe(thrown), "java.io.EOFException: EOF");
    }
    // The hook was installed before throwEndOfFile, so an empty list shows that this path does not
    // call it.
    EXPECT_TRUE(hookCalls.empty());
    try {
        throwArrayIndex(5, 5);
    } catch (JavaThrow&) {
    }
    // Removed before the check, so that a failure here cannot leave the hook set for later tests.
    setThrowHook(nullptr);
    EXPECT_EQ(hookCalls, std::vector<std::string>{"java.lang.ArrayIndexOutOfBoundsException|5 (length 5)"});
}

TEST(Exceptions, ThrowingNullRaisesNullPointerException) {
    try {
        throwJava(nullptr);
    } catch (JavaThrow& thrown) {
        EXPECT_EQ(describe(thrown), "java.lang.NullPointerException");
    }
}

TEST(Exceptions, PrintStackTraceWritesOneLogLine) {
    RecordingSink sink;
    // The sink is a local object, so it has to be unhooked before the test returns or the log
    // would keep a dangling pointer.
    setLogSink(&sink);
    Ref<Throwable> exception = make<RuntimeException>(fromBytes("boom"));
    exception->printStackTrace();
    setLogSink(nullptr);
    EXPECT_EQ(sink.lines, std::vector<std::string>{"exception: java.lang.RuntimeException: boom"});
}

TEST(Exceptions, AHandlerCanKeepTheExceptionAfterTheThrowIsGone) {
    Ref<Throwable> kept;
    try {
        raise("java.lang.RuntimeException", "kept");
    } catch (JavaThrow& thrown) {
        kept = thrown.exception;
    }
    // The JavaThrow and its reference are gone once the handler ends, which leaves kept as the
    // sole owner.
    EXPECT_EQ(kept->referenceCount(), 1);
    EXPECT_EQ(toUtf8(kept->toString()), "java.lang.RuntimeException: kept");
}

} // namespace

#pragma once
// Java exceptions as native exceptions. A Java `throw` throws a JavaThrow holding the Throwable;
// a Java `catch` is `catch (JavaThrow&)`. Every Java exception type the runtime raises is a
// RuntimeException object carrying its Java class name, except the end-of-file exception, which
// is an IOException object.

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"

#include <string>
#include <string_view>

namespace j2me {

class Throwable : public Object {
public:
    ~Throwable() override = default;
    Ref<String> toString() override;

    // Writes "exception: " and toString() to the runtime log; no stack is printed.
    void printStackTrace();
    Ref<String> getMessage() { return message; }

    Ref<String> message;
    const char* className = "java.lang.Throwable";

protected:
    explicit Throwable(Ref<String> text) : message(std::move(text)) {}
};

class Exception : public Throwable {
protected:
    using Throwable::Throwable;
};

class RuntimeException : public Exception {
public:
    explicit RuntimeException(Ref<String> text) : Exception(std::move(text)) {
        className = "java.lang.RuntimeException";
    }
};

class IOException : public Exception {
public:
    explicit IOException(Ref<String> text) : Exception(std::move(text)) { className = "java.io.IOException"; }
};

// The native exception that carries a Java exception across native frames.
struct JavaThrow {
    explicit JavaThrow(Ref<Throwable> thrown) : exception(std::move(thrown)) {}
    Ref<Throwable> exception;
};

// Java `throw e`: a null exception raises NullPointerException instead.
[[noreturn]] void throwJava(Ref<Throwable> exception);

// The single raiser: builds a RuntimeException reporting `className`, whose message has one
// char per byte of `message`, and throws it. Calls the throw hook first when one is set.
[[noreturn]] void raise(const char* className, std::string_view message);

[[noreturn]] void throwStringIndex(int32_t index);
[[noreturn]] void throwNumberFormat(std::string_view text);
// "java.io.EOFException" with message "EOF", as an IOException object; skips the throw hook.
[[noreturn]] void throwEndOfFile();

// Called by `raise` before every throw with the class name and message; null by default.
using ThrowHook = void (*)(const char* className, const char* message);
void setThrowHook(ThrowHook hook);

// toString() of a caught exception as UTF-8, for log lines.
std::string describe(const JavaThrow& thrown);

} // namespace j2me

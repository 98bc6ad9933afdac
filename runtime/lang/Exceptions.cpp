/*
 * Builds Java exception objects and throws them wrapped in JavaThrow. The fixed-name helpers go
 * through raise, which informs the hook before it makes the object, while throwEndOfFile builds an
 * IOException itself. For logging, toString joins class name and message, and describe and
 * printStackTrace convert the result to UTF-8.
 */
#include "runtime/lang/Exceptions.h"

#include "runtime/lang/Log.h"
#include "runtime/lang/String.h"

namespace j2me {

namespace {
ThrowHook throwHook = nullptr;
}

void setThrowHook(ThrowHook hook) {
    throwHook = hook;
}

Ref<String> Throwable::toString() {
    std::string text = className;
    if (message && message->length() > 0) {
        text += ": ";
        text += toUtf8(message);
    }
    return fromBytes(text);
}

void Throwable::printStackTrace() {
    logLine("exception: " + toUtf8(toString()));
}

void throwJava(Ref<Throwable> exception) {
    if (!exception) {
        throwNullPointer();
    }
    throw JavaThrow(std::move(exception));
}

void raise(const char* className, std::string_view message) {
    if (throwHook != nullptr) {
        // A string_view need not end in a zero byte and the hook takes a C string, so the text is
        // copied. The copy lives only until raise exits.
        std::string terminated(message);
        throwHook(className, terminated.c_str());
    }
    Ref<RuntimeException> exception = make<RuntimeException>(fromBytes(message));
    // Replaces the name set by the RuntimeException constructor, so it has to come after make.
    // Only the pointer is stored: the name must outlive the exception, as the literals passed here
    // do.
    exception->className = className;
    throw JavaThrow(std::move(exception));
}

void throwNullPointer() {
    raise("java.lang.NullPointerException", "");
}
void throwClassCast() {
    raise("java.lang.ClassCastException", "");
}
void throwNegativeArraySize() {
    raise("java.lang.NegativeArraySizeException", "");
}
void throwDivideByZero() {
    raise("java.lang.ArithmeticException", "/ by zero");
}

void throwArrayIndex(int32_t index, int32_t length) {
    raise("java.lang.ArrayIndexOutOfBoundsException",
          std::to_string(index) + " (length " + std::to_string(length) + ")");
}

void throwStringIndex(int32_t index) {
    raise("java.lang.StringIndexOutOfBoundsException", std::to_string(index));
}

void throwNumberFormat(std::string_view text) {
    raise("java.lang.NumberFormatException", text);
}

void throwEndOfFile() {
    Ref<IOException> exception = make<IOException>(fromBytes("EOF"));
    exception->className = "java.io.EOFException";
    throw JavaThrow(std::move(exception));
}

std::string describe(const JavaThrow& thrown) {
    return thrown.exception ? toUtf8(thrown.exception->toString()) : std::string("null");
}

} // namespace j2me

#pragma once
// Java objects, counted references and arrays.
//
// Every Java object derives from Object and carries a plain 32-bit reference count: all Java code
// runs on one operating-system thread (fibers switch only at known points), so no atomics are
// needed. A new object starts with count 1, owned by the Ref that `make` returns. Releasing the
// last reference destroys the object, which releases its own reference fields in turn. There is
// no cycle collection: objects that refer to each other in a cycle stay alive.

#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>

namespace j2me {

template <class T> class Ref;
class String;
class Class;

// Raisers used by the checks below; they build and throw the Java exception (see Exceptions.h).
[[noreturn]] void throwNullPointer();
[[noreturn]] void throwClassCast();
[[noreturn]] void throwNegativeArraySize();
[[noreturn]] void throwDivideByZero();
[[noreturn]] void throwArrayIndex(int32_t index, int32_t length);

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Virtual operations, in the slot order every Java class keeps.
    virtual ~Object() = default;
    virtual int32_t hashCode();
    virtual bool equals(Ref<Object> other);
    virtual Ref<String> toString();

    // A new Class object on every call.
    Ref<Class> getClass();

    int32_t referenceCount() const { return referenceCount_; }

private:
    template <class T> friend class Ref;
    void retain() noexcept { ++referenceCount_; }
    void release() noexcept {
        if (--referenceCount_ == 0) {
            delete this;
        }
    }
    int32_t referenceCount_ = 1;
};

template <class E> class JArray;

template <class T> struct IsJArray : std::false_type {};
template <class E> struct IsJArray<JArray<E>> : std::true_type {};

// A counted reference to a Java object; null allowed. Dereferencing null raises
// NullPointerException, as every Java field access, call and array access does.
template <class T> class Ref {
public:
    using element_type = T;

    constexpr Ref() noexcept = default;
    constexpr Ref(std::nullptr_t) noexcept {}

    // Takes over a new object's initial count.
    static Ref adopt(T* fresh) noexcept {
        Ref ref;
        ref.object_ = fresh;
        return ref;
    }
    // A further reference to an object that is already held elsewhere (such as `this`).
    static Ref retain(T* object) noexcept {
        Ref ref;
        ref.object_ = object;
        if (object != nullptr) {
            static_cast<Object*>(object)->retain();
        }
        return ref;
    }

    Ref(const Ref& other) noexcept : object_(other.object_) { acquire(); }
    Ref(Ref&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other)
    noexcept : object_(other.get()) { acquire(); }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(Ref<U>&& other)
    noexcept : object_(other.detach()) {}

    ~Ref() { releaseObject(object_); }

    // The new target is taken before the old one is released, so assigning a reference to
    // itself, by copy or by move, or to something only the old target keeps alive is safe.
    Ref& operator=(const Ref& other) noexcept {
        T* old = object_;
        object_ = other.object_;
        acquire();
        releaseObject(old);
        return *this;
    }
    Ref& operator=(Ref&& other) noexcept {
        if (&other == this) {
            return *this;
        }
        T* old = object_;
        object_ = std::exchange(other.object_, nullptr);
        releaseObject(old);
        return *this;
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref& operator=(const Ref<U>& other) noexcept {
        return *this = Ref(other);
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref& operator=(Ref<U>&& other) noexcept {
        return *this = Ref(std::move(other));
    }
    Ref& operator=(std::nullptr_t) noexcept {
        releaseObject(std::exchange(object_, nullptr));
        return *this;
    }

    T* get() const noexcept { return object_; }
    T* operator->() const {
        if (object_ == nullptr) {
            throwNullPointer();
        }
        return object_;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const noexcept { return object_ != nullptr; }

    // Java array element access: null check, then the index check.
    template <class U = T>
    requires IsJArray<U>::value auto& operator[](int32_t index) const { return operator->()->at(index); }

    // Gives up ownership without releasing; used by converting moves.
    T* detach() noexcept { return std::exchange(object_, nullptr); }

    template <class U> bool operator==(const Ref<U>& other) const noexcept {
        return static_cast<const void*>(static_cast<const Object*>(object_)) ==
               static_cast<const void*>(static_cast<const Object*>(other.get()));
    }
    bool operator==(std::nullptr_t) const noexcept { return object_ == nullptr; }

private:
    void acquire() const noexcept {
        if (object_ != nullptr) {
            static_cast<Object*>(object_)->retain();
        }
    }
    static void releaseObject(T* object) noexcept {
        if (object != nullptr) {
            static_cast<Object*>(object)->release();
        }
    }
    T* object_ = nullptr;
};

// Java `new X(args...)`: the object starts with count 1, owned by the result.
template <class T, class... Args> Ref<T> make(Args&&... args) {
    return Ref<T>::adopt(new T(std::forward<Args>(args)...));
}

// A Java array: fixed length, zero-filled elements in a separately allocated block.
template <class E> class JArray final : public Object {
public:
    using value_type = E;

    // Element access with Java's index check: the index compared as an unsigned number, so a
    // negative index fails too.
    E& at(int32_t index) {
        if (static_cast<uint32_t>(index) >= static_cast<uint32_t>(length)) {
            throwArrayIndex(index, length);
        }
        return elements_[index];
    }
    E& operator[](int32_t index) { return at(index); }

    // Unchecked access for runtime code that has already checked its ranges.
    E* data() noexcept { return elements_; }
    E* begin() noexcept { return elements_; }
    E* end() noexcept { return elements_ + length; }

    const int32_t length;

    ~JArray() override { delete[] elements_; }

private:
    template <class F> friend Ref<JArray<F>> newArray(int32_t length);
    explicit JArray(int32_t count) : length(count), elements_(new E[static_cast<std::size_t>(count)]()) {}
    E* elements_;
};

// The counted reference to a Java array: exactly Ref<JArray<E>>.
template <class E> using Arr = Ref<JArray<E>>;

// Java `new E[n]`: a negative size raises NegativeArraySizeException before anything is allocated.
template <class E> Arr<E> newArray(int32_t length) {
    if (length < 0) {
        throwNegativeArraySize();
    }
    return Arr<E>::adopt(new JArray<E>(length));
}

// Java `x instanceof X`: false for null.
template <class X, class T> bool instanceOf(const Ref<T>& ref) {
    return ref.get() != nullptr && dynamic_cast<X*>(static_cast<Object*>(ref.get())) != nullptr;
}

// Java `(X) x`: null passes; an object of another class raises ClassCastException.
template <class X, class T> Ref<X> cast(const Ref<T>& ref) {
    if (ref.get() == nullptr) {
        return nullptr;
    }
    X* target = dynamic_cast<X*>(static_cast<Object*>(ref.get()));
    if (target == nullptr) {
        throwClassCast();
    }
    return Ref<X>::retain(target);
}

// Java int arithmetic. Division by zero raises ArithmeticException; a divisor of -1 negates
// (wrapping) without dividing, so the minimum value divided by -1 does not trap.
inline int32_t idiv(int32_t a, int32_t b) {
    if (b == 0) {
        throwDivideByZero();
    }
    if (b == -1) {
        return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
    }
    return a / b;
}
inline int32_t irem(int32_t a, int32_t b) {
    if (b == 0) {
        throwDivideByZero();
    }
    if (b == -1) {
        return 0;
    }
    return a % b;
}
// Two's-complement wrap-around, written through unsigned arithmetic so it is defined in C++.
inline int32_t iadd(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
inline int32_t isub(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
inline int32_t imul(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
inline int32_t ineg(int32_t a) {
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
// Shifts use only the low five bits of the count.
inline int32_t ishl(int32_t a, int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) << (n & 31));
}
inline int32_t ishr(int32_t a, int32_t n) {
    return a >> (n & 31);
}
inline int32_t iushr(int32_t a, int32_t n) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) >> (n & 31));
}

// A static field: constant-initialised, and never destroyed, so no exit-time destruction order
// can free an object while another static still uses it. Reads and writes go through the
// conversion and assignment operators; `->` reaches the held object.
template <class T> class Static {
public:
    constexpr Static() : value_() {}
    ~Static() {}
    Static(const Static&) = delete;

    operator T&() { return value_; }
    T& get() { return value_; }
    T& operator->() { return value_; }
    template <class U> Static& operator=(U&& value) {
        value_ = std::forward<U>(value);
        return *this;
    }
    // A static array field indexes, and a static reference field tests, like the field itself.
    decltype(auto) operator[](int32_t index) { return value_[index]; }
    explicit operator bool() const { return static_cast<bool>(value_); }
    template <class U> bool operator==(const U& other) const { return value_ == other; }

private:
    union {
        T value_;
    };
};

} // namespace j2me

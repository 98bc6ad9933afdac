#pragma once
// java.lang.System, java.util.Random and java.lang.Thread.

#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/Streams.h"

#include <algorithm>

namespace j2me {

class System {
public:
    // The runtime's virtual clock once the game has started; before that the wall clock.
    static int64_t currentTimeMillis();
    // The one PrintStream of the program; the game writes nothing through it.
    static Ref<PrintStream> out();

    template <class E>
    static void arraycopy(const Arr<E>& src, int32_t srcPos, const Arr<E>& dst, int32_t dstPos,
                          int32_t length);
};

template <class E>
void System::arraycopy(const Arr<E>& src, int32_t srcPos, const Arr<E>& dst, int32_t dstPos, int32_t length) {
    if (!src || !dst) {
        throwNullPointer();
    }
    if (length < 0 || srcPos < 0 || dstPos < 0 || int64_t{srcPos} + length > src->length ||
        int64_t{dstPos} + length > dst->length) {
        throwArrayIndex(length, src->length);
    }
    E* from = src->data() + srcPos;
    E* to = dst->data() + dstPos;
    // Within one array a copy towards higher positions runs from the end, so overlapping ranges
    // copy as if through a temporary. Element assignment keeps reference counts right.
    if (src == dst && srcPos < dstPos) {
        std::copy_backward(from, from + length, to + length);
    } else {
        std::copy(from, from + length, to);
    }
}

class Random final : public Object {
public:
    Random();
    int32_t nextInt() { return next(32); }
    int32_t next(int bits);

    int64_t seed = 0;
};

class Thread final : public Object {
public:
    explicit Thread(Ref<Object> runnable) : target(std::move(runnable)) {}

    void start();
    static void sleep(int64_t ms);
    static void yield();

    Ref<Object> target;
};

} // namespace j2me

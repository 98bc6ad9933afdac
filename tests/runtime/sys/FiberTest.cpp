/*
 * Tests switching between the thread's own fiber and created ones. Each body that runs here finds
 * its way home through its argument, does its step and switches back, so the test can check shared
 * state between switches. The bodies end in a loop of switches home and so never return; a later
 * switch resumes them right after their last switchTo.
 */
#include "runtime/sys/Fiber.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using j2me::sys::Fiber;

namespace {

struct PingPong {
    Fiber* home = nullptr;
    std::vector<std::string>* trace = nullptr;
};

void pingPongBody(void* argument) {
    auto* state = static_cast<PingPong*>(argument);
    // The counter lives on the fiber's stack, so the rising numbers in the trace prove that this
    // stack survives each switch.
    for (int round = 0;; ++round) {
        state->trace->push_back("fiber " + std::to_string(round));
        state->home->switchTo();
    }
}

TEST(Fiber, SwitchesBackAndForthKeepingEachSidesState) {
    std::vector<std::string> trace;
    PingPong state{Fiber::threadFiber(), &trace};
    auto fiber = Fiber::create(1 << 20, pingPongBody, &state);
    ASSERT_NE(fiber, nullptr);
    for (int i = 0; i < 3; ++i) {
        trace.push_back("main " + std::to_string(i));
        fiber->switchTo();
    }
    EXPECT_EQ(trace,
              (std::vector<std::string>{"main 0", "fiber 0", "main 1", "fiber 1", "main 2", "fiber 2"}));
    EXPECT_EQ(Fiber::running(), Fiber::threadFiber());
}

TEST(Fiber, SwitchingToTheRunningFiberDoesNothing) {
    Fiber* self = Fiber::running();
    self->switchTo();
    EXPECT_EQ(Fiber::running(), self);
}

TEST(Fiber, StackReserveIsAtLeastWhatWasAskedFor) {
    // Only the reserve is examined; this fiber is never switched to.
    auto fiber = Fiber::create(
        0x800000, [](void*) {}, nullptr);
    ASSERT_NE(fiber, nullptr);
    EXPECT_GE(fiber->stackReserve(), 0x800000u);
}

struct Thrower {
    Fiber* home = nullptr;
    int caught = 0;
};

void throwAndSwitchInsideHandler(void* argument) {
    auto* state = static_cast<Thrower*>(argument);
    try {
        throw 7;
    } catch (int value) {
        state->caught = value;
        // Switch away while this exception is being handled; the other side throws its own.
        state->home->switchTo();
        // Reached on the second switch in, which makes caught 7 + 100 = 107.
        state->caught += 100;
    }
    for (;;) {
        state->home->switchTo();
    }
}

TEST(Fiber, ExceptionsInFlightOnTwoFibersStayApart) {
    Thrower state{Fiber::threadFiber(), 0};
    auto fiber = Fiber::create(1 << 20, throwAndSwitchInsideHandler, &state);
    ASSERT_NE(fiber, nullptr);
    fiber->switchTo();
    EXPECT_EQ(state.caught, 7);
    try {
        throw std::string("main side");
    } catch (const std::string& text) {
        fiber->switchTo(); // the fiber leaves its handler while ours is still open
        EXPECT_EQ(text, "main side");
    }
    EXPECT_EQ(state.caught, 107);
    try {
        // A fresh throw after both handlers have closed shows that the thread's exception state is
        // still usable.
        throw 1.5;
    } catch (double value) {
        EXPECT_EQ(value, 1.5);
    }
}

void deepRecursion(void* argument) {
    auto* home = static_cast<Fiber*>(argument);
    // Uses most of a megabyte of stack: fine within the reserve.
    volatile char buffer[700 * 1024];
    // Writing both ends touches the lowest and highest addresses of the 716800 bytes, out of
    // 1048576 asked for; volatile keeps the writes.
    buffer[0] = 1;
    buffer[sizeof(buffer) - 1] = 2;
    for (;;) {
        home->switchTo();
    }
}

TEST(Fiber, AFiberCanUseMostOfItsStack) {
    auto fiber = Fiber::create(1 << 20, deepRecursion, Fiber::threadFiber());
    ASSERT_NE(fiber, nullptr);
    fiber->switchTo();
    SUCCEED();
}

} // namespace

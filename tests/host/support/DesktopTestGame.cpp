/*
 * A small game for the desktop program's tests, put together as a GameBinding. startApp shows a
 * TestCanvas and starts a thread on it; the binding's runRunnable then finds the object's type and
 * enters its run(). The canvas loop reads its orders from the one TestGameRecord and writes
 * frames, keys and notifications into it, so a test steers and watches the game through that
 * record. The record belongs to the process, not to a MIDlet, and nothing here resets it for a new
 * game.
 */
#include "tests/host/support/DesktopTestGame.h"

#include "runtime/lang/System.h"
#include "runtime/lcdui/Display.h"
#include "runtime/state/Snapshot.h"

namespace j2mehost::testing {

namespace {

using j2me::Ref;

class HelperThread final : public j2me::Object {
public:
    explicit HelperThread(int32_t ticks) : ticks_(ticks) {}
    // A thread of the game's own gets one turn a tick, which its sleep ends.
    void run() {
        for (int32_t tick = 0; tick < ticks_; ++tick) {
            j2me::Thread::sleep(20);
        }
    }

private:
    int32_t ticks_;
};

class TestCanvas final : public j2me::Canvas {
public:
    void paint(Ref<j2me::Graphics>) override {}
    void keyPressed(int32_t code) override { record(true, code); }
    void keyReleased(int32_t code) override { record(false, code); }
    void hideNotify() override { ++testGameRecord().hidden; }
    void showNotify() override { ++testGameRecord().shown; }

    void run() {
        TestGameRecord& game = testGameRecord();
        // With framesBeforeExit at 3 and frames at 0 the body runs three times; at 0 the thread
        // ends at once.
        while (game.framesBeforeExit < 0 || game.frames < game.framesBeforeExit) {
            if (game.helperThreadTicks > 0) {
                j2me::make<j2me::Thread>(j2me::make<HelperThread>(game.helperThreadTicks))->start();
                // Cleared so that one request starts one thread and not one per frame.
                game.helperThreadTicks = 0;
            }
            if (game.framesEndingInASleep > 0) {
                --game.framesEndingInASleep;
                // repaint() only asks. Without serviceRepaints the frame ends inside the sleep,
                // and continue skips the ordinary frame so that this one counts once.
                repaint();
                j2me::Thread::sleep(20);
                ++game.frames;
                continue;
            }
            j2me::Thread::sleep(20);
            ++game.frames;
            repaint();
            serviceRepaints();
        }
        if (game.dieAtExit) {
            j2me::throwNullPointer();
        }
    }

private:
    void record(bool press, int32_t code) {
        TestGameRecord& game = testGameRecord();
        game.keys.push_back({game.frames, press, code});
    }
};

class TestMIDlet final : public j2me::MIDlet {
public:
    void startApp() override {
        Ref<TestCanvas> canvas = j2me::make<TestCanvas>();
        j2me::Display::getDisplay(Ref<j2me::MIDlet>::retain(this))->setCurrent(canvas);
        j2me::make<j2me::Thread>(canvas)->start();
    }
    void destroyApp(bool) override { testGameRecord().destroyed = true; }
    void pauseApp() override {}
};

// The game's objects hold nothing of their own, so a snapshot only has to know how to make them.
template <class T> void registerEmptyType(std::string_view name) {
    // T has to be default-constructible. HelperThread is not, and it carries a tick count that
    // these empty functions would lose.
    j2me::ObjectType type;
    type.name = name;
    type.create = [](j2me::StateCodec&) {
        return Ref<j2me::Object>(j2me::make<T>());
    };
    type.writeCreation = [](j2me::StateCodec&, j2me::Object&) {
    };
    type.contents = [](j2me::StateCodec&, j2me::Object&) {
    };
    j2me::registerObjectType<T>(type);
}

} // namespace

TestGameRecord& testGameRecord() {
    // Never deleted, so the reference stays valid until the process ends, even during static
    // destruction.
    static TestGameRecord* record = new TestGameRecord();
    return *record;
}

j2me::GameBinding testGameBinding() {
    j2me::GameBinding binding;
    binding.createMIDlet = [] {
        return Ref<j2me::MIDlet>(j2me::make<TestMIDlet>());
    };
    binding.isGameCanvas = [](j2me::Object* object) {
        return dynamic_cast<TestCanvas*>(object) != nullptr;
    };
    binding.runRunnable = [](Ref<j2me::Object> runnable) {
        if (auto* canvas = dynamic_cast<TestCanvas*>(runnable.get())) {
            canvas->run();
        } else if (auto* helper = dynamic_cast<HelperThread*>(runnable.get())) {
            helper->run();
        }
    };
    // Saveable: the game thread stands in serviceRepaints at the end of each frame, and its loop
    // simply goes on from there.
    binding.registerObjectTypes = [] {
        registerEmptyType<TestMIDlet>("test.TestMIDlet");
        registerEmptyType<TestCanvas>("test.TestCanvas");
    };
    // The record is not handed to the codec, so restoring a state does not turn back its counts.
    binding.visitStatics = [](j2me::StateCodec&) {
    };
    // This copies runRunnable, which therefore has to be assigned first. Entering run() from the
    // top is enough, because the loop keeps its progress in the record and not in locals.
    binding.resumeRunnable = binding.runRunnable;
    return binding;
}

} // namespace j2mehost::testing

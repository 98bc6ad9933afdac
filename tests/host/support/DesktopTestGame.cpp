#include "tests/host/support/DesktopTestGame.h"

#include "runtime/lang/System.h"
#include "runtime/lcdui/Display.h"

namespace j2mehost::testing {

namespace {

using j2me::Ref;

class TestCanvas final : public j2me::Canvas {
public:
    void paint(Ref<j2me::Graphics>) override {}
    void keyPressed(int32_t code) override { record(true, code); }
    void keyReleased(int32_t code) override { record(false, code); }
    void hideNotify() override { ++testGameRecord().hidden; }
    void showNotify() override { ++testGameRecord().shown; }

    void run() {
        TestGameRecord& game = testGameRecord();
        while (game.framesBeforeExit < 0 || game.frames < game.framesBeforeExit) {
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

} // namespace

TestGameRecord& testGameRecord() {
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
        }
    };
    return binding;
}

} // namespace j2mehost::testing

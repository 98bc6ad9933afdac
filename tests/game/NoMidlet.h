#pragma once
// A MIDlet that does nothing, for tests that build a canvas without starting the game.

#include "runtime/lcdui/Display.h"

namespace gametest {

class NoMidlet final : public j2me::MIDlet {
public:
    void startApp() override {}
    void destroyApp(bool) override {}
    void pauseApp() override {}
};

} // namespace gametest

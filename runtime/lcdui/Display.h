#pragma once
// The MIDP classes the game's MIDlet and canvas build on, and the display state they share with
// the runtime bridge.

#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"

namespace j2me {

class MIDlet : public Object {
public:
    virtual void startApp() = 0;
    virtual void destroyApp(bool unconditional) = 0;
    virtual void pauseApp() = 0;

    // The application property (manifest attribute) named by the key, or null when absent.
    Ref<String> getAppProperty(Ref<String> key);
    // Ends the game: the host stops at its next loop check.
    void notifyDestroyed();
};

class Displayable : public Object {};

class Canvas : public Displayable {
public:
    // MIDP key codes the host produces.
    static constexpr int32_t KEY_NUM0 = 48, KEY_NUM9 = 57, KEY_STAR = 42, KEY_POUND = 35;
    static constexpr int32_t UP_KEY = -1, DOWN_KEY = -2, LEFT_KEY = -3, RIGHT_KEY = -4, FIRE_KEY = -5;
    static constexpr int32_t LEFT_SOFT_KEY = -6, RIGHT_SOFT_KEY = -7;

    virtual void paint(Ref<Graphics> g) = 0;
    virtual void keyPressed(int32_t) {}
    virtual void keyReleased(int32_t) {}
    virtual void keyRepeated(int32_t) {}
    virtual void pointerPressed(int32_t, int32_t) {}
    virtual void pointerReleased(int32_t, int32_t) {}
    virtual void pointerDragged(int32_t, int32_t) {}
    virtual void hideNotify() {}
    virtual void showNotify() {}
    virtual void sizeChanged(int32_t, int32_t) {}

    // Always the phone's width: the game asks for the logical width elsewhere.
    int32_t getWidth() { return 800; }
    int32_t getHeight() { return 480; }
    // Asks for a paint at the game thread's next sleep or serviceRepaints.
    void repaint();
    // Paints now and ends the world tick.
    void serviceRepaints();
};

class Display final : public Object {
public:
    // A new Display object on every call.
    static Ref<Display> getDisplay(Ref<MIDlet> midlet);
    // Makes `next` current; neither showNotify nor hideNotify is called.
    void setCurrent(Ref<Displayable> next);
    Ref<Displayable> getCurrent();
};

// The process-wide state of the display.
struct DisplayState {
    bool gameStarted = false;
    bool gameEnded = false;
    Ref<MIDlet> theMIDlet;
    Ref<Displayable> currentDisplayable;
    Ref<Image> screenImage;
    Ref<Graphics> screenGraphics;
};

DisplayState& display();

} // namespace j2me

// The game canvas n.
//
// What each of the class's methods does (the names are the game's own; the screen machine's
// roles sit on the methods whose parameters fit them). The play screen's world lives in the files
// named by each group below; the few methods no group lists only leave their trace.
//
//   a_v(I)V        life-cycle events 0..5, then the base's own handling
//   a_v()V         resets the keys: the base's key reset
//   b_v(I)V        the idle threshold: the base's setter
//   e()V           one game tick: tick length, key snapshot, input flags, fade, screen dispatch
//   f()V           computes the input flags of this tick
//   f(II)V         setScreen(state, argument): stops sound, sets the state up, repaints, fades in
//   m(I)V          playMusic(track)
//   o(I)V          selectItem(item): highlights a menu item, its arrows and soft-key labels
//   p()V           the menu tick (main menu, pause menu, language screen)
//   n(I)V          confirms a menu item (written n_v: C++ keeps the class's name for constructors)
//   r()V           goes back in a menu
//   a(ZIZ)I        the next selectable item from an item, forward or backward, within its page
//   c_i(I)I        the menu table entry of an item
//   b_i(I)I        the kind of a menu item (1 action, 2 sub-menu, 3 option)
//   a(III)V        asks a question (text, yes target, no target)
//   s()V           the question tick: the answers' outcomes
//   g()V           state 0: loads the start resources, reads the progress record, picks the language
//   h()V           the splash screen tick (states 4, 21, 3)
//   i()V           the loading tick (state 1)
//   g(I)V          one loading step for the loading target
//   q(I)V          lays a text out in the text box of a text screen
//   t()V           the help and about text tick
//   u()V           the level intro tick
//   o()V           returns to play from the pause menu or a question, with its music
//   c_v()V         the quit tick (state 11)
//   d_v()V         the save-failed tick (state 20)
//   A()V           the upgrade screen tick (state 14): the player's upgrade pose animates
//   B()V           the arena results tick (state 18)
//   p(I)V          startLevel(level)
//   a(Z)V          endLevel(won)
//   q()V           reads the progress record
//   d_z()Z         writes the progress record; false when it failed (state 20 follows)
//   b([B)V         takes the progress fields from the record's bytes
//   c([B)V         writes the progress fields into the record's bytes
//   N()V           sets the progress to its defaults
//   r(I)V          loads the text bank of a language item
//   a_LString(Ljava/lang/String;)Ljava/lang/String;   puts the version in place of every "%"
//   i(II)V         the layout metrics for a screen of w x h (static; `layout` forwards to it)
//   a(Ljavax/microedition/lcdui/Graphics;)V       the paint body: screen, soft keys, fade
//   c(Ljavax/microedition/lcdui/Graphics;)V       the loading screen
//   d(Ljavax/microedition/lcdui/Graphics;)V       the soft-key bar
//   a(Ljavax/microedition/lcdui/Graphics;III)V    a menu band with its arrows at (x, y, width)
//   a(Ljavax/microedition/lcdui/Graphics;II)V     the highlighted menu item's text centred at (x, y)
//   sizeChanged(II)V, portState()I, portState(I)V, portKeys()I, portSoftkeys(..)V: the port's hooks
//   Levels (n_level.cpp):
//   j()V           decoder: reads the actor kinds present in the level
//   a_v(IIII)V     decoder: the layer's tileset (image slot, image, tile width, tile height)
//   c(II)V         decoder: the layer's size in cells; the collision layer also sizes the grid
//   b(III)V        decoder: one tile (column, row, value)
//   d(II)V         decoder: begins a group of objects (type, count)
//   c(III)V        decoder: places one object (type, x, y), reading its fields
//   a_Li(IZ)Li;    builds a layer from its stream (resource, whether it is the last layer)
//   g(I)V          one loading step for the loading target (the play target loads the level)
//   a_AAb([B)[[B   splits a behaviour table's bytes into its 34 rows of 16
//   C()V           the camera step: target, limits, easing, layer scrolling with parallax
//   D()V           resets the camera bounds to the main layer at the level's start
//   b(II)V         the camera limits around the player at (x, y): sets the camera's bounds
//   a(II)V         scrolls the main layer to (x, y) and the other layers in proportion (parallax)
//   a(Ljavax/microedition/lcdui/Graphics;La;)V    draws an actor when it lies in the view
//   Player and veyralust mode (n_player.cpp; its own states 41 to 44 are described there):
//   I()V           places the player at the level's start (loading step 15) or its checkpoint
//   F()V           the player's control and movement for this tick (play tick step 5)
//   b(La;I)V       the player's state setter (player, state)
//   d(La;I)V       player damage (player, damage): refused while the player is shielded
//   e(La;I)V       the health setter (actor, health): kinds 6, 8 and 10 keep 1, low-health flag
//   a(La;II)V      puts an actor at (x, y) and its collision rectangle with it
//   b(La;II)V      moves the player by (dx, dy) against the grid: walls, landing, ceilings, ledges
//   b(La;)V        reads the parts of an actor's current frame into the frame-part buffer
//   J()V           the player's frame triggers: screen shake, slash effect request
//   K()V           the attack chain's control (states 6 to 11)
//   f(La;I)V       asks for the attack after the current one (player, 1 when turned round)
//   M()V           holding a block: push, pull, jump away, attack, let go
//   d(I)V          starts a screen shake of some ms
//   h(II)V         spawns the player's slash effect at (x, y)
//   G()V           the veyralust phases for this tick (play tick step 2)
//   L()V           starts the veyralust mode when the meter is full
//   f(I)V          enters a veyralust phase
//   e(I)V          raises the veyralust meter
//   Scripts and the play tick (n_script.cpp):
//   v()V           the play tick: pausing, scripts, veyralust phases, bars, the world's steps,
//                  the camera, shake, effects, the arena lock, the flash
//   a(Lc;)V        runs a script; a finished region script takes its region with it
//   a_La(I)La;     the enemy with an id (the last of the list with it)
//   a_La(IIII)La;  spawns a script's enemy (id, kind, x, y)
//   a(La;I)V       an enemy takes an animation, its grounded flag by kind
//   H()V           the veyralust banner's animation step
//   Hits, finishing moves, hit effects and energy pickups (n_hits.cpp):
//   a_z(La;)Z      whether an enemy faces the player
//   w()V           a finishing prompt was met; x()V one was missed; y()V the finishing move ends
//   d(III)V        releases energy pickups (x, y, amount)
//   E()V           the energy pickups' tick: they home in on the player, who collects them
//   a(IILg;IZ)V    adds a hit effect (x, y, bank, animation, mirrored)
//   Enemies (n_enemy.cpp):
//   d(La;)V        gives an enemy its kind's behaviour table
//   c(La;)V        removes an enemy from the list
//   c(La;I)V       an enemy enters a behaviour state
//   z()V           the enemy update (play tick)
//   The level objects (n_objects.cpp) and the play screen's picture (n_paint.cpp) are helpers of
//   our own, described there.
#include "game/n.h"

#include "game/PortConfig.h"
#include "game/PortMenu.h"
#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/format/Input.h"
#include "game/format/Level.h"
#include "game/format/Resources.h"
#include "game/format/Screens.h"
#include "game/format/Texts.h"
#include "game/g.h"
#include "game/i.h"
#include "game/j.h"
#include "game/l.h"
#include "game/o.h"
#include "game/r.h"
#include "game/t.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"

namespace j2me {

VP_DEFINE_STATICS(n)

namespace {

// Key slots of the canvas base's key table.
constexpr int8_t slotUp = format::slot::up;
constexpr int8_t slotLeft = format::slot::left;
constexpr int8_t slotBack = format::slot::back;
constexpr int8_t slotRight = format::slot::right;
constexpr int8_t slotDown = format::slot::down;
constexpr int8_t slotFire = format::slot::fire;
constexpr int8_t slotClear = format::slot::clear;
constexpr int8_t slotDigit2 = format::slot::digit2;
constexpr int8_t slotDigit4 = format::slot::digit4;
constexpr int8_t slotDigit5 = format::slot::digit5;
constexpr int8_t slotDigit6 = format::slot::digit6;
constexpr int8_t slotDigit8 = format::slot::digit8;
constexpr int8_t slotLeftSoft = format::slot::leftSoft;
constexpr int8_t slotRightSoft = format::slot::rightSoft;

// Graphics anchors.
constexpr int32_t anchorTopLeft = format::anchor::topLeft;
constexpr int32_t anchorTopCentre = format::anchor::topCentre;
constexpr int32_t anchorBaselineCentre = format::anchor::baselineCentre;
constexpr int32_t anchorCentre = format::anchor::centre;
constexpr int32_t anchorBottomLeft = format::anchor::bottomLeft;
constexpr int32_t anchorBottomRight = format::anchor::bottomRight;

// Menu table entry bits.
constexpr int32_t firstOfPage = format::menu::firstOfPage, lastOfPage = format::menu::lastOfPage;
constexpr int32_t selectableBit = format::menu::selectable;
constexpr int32_t kindAction = format::menu::kindAction, kindSubMenu = format::menu::kindSubMenu;
constexpr int32_t kindOption = format::menu::kindOption;

// Screen states.
constexpr int32_t stateStart = format::screen::start;
constexpr int32_t stateLoading = format::screen::loading;
constexpr int32_t stateTitle = format::screen::title;
constexpr int32_t stateSplash = format::screen::splash;
constexpr int32_t stateMainMenu = format::screen::mainMenu;
constexpr int32_t statePlay = format::screen::play;
constexpr int32_t statePause = format::screen::pause;
constexpr int32_t stateLanguage = format::screen::language;
constexpr int32_t stateHelp = format::screen::help;
constexpr int32_t stateAbout = format::screen::about;
constexpr int32_t stateQuit = format::screen::quit;
constexpr int32_t stateQuestion = format::screen::question;
constexpr int32_t stateIntro = format::screen::intro;
constexpr int32_t stateUpgrade = format::screen::upgrade;
constexpr int32_t stateResults = format::screen::results;
constexpr int32_t stateSaveFailed = format::screen::saveFailed;
constexpr int32_t stateBrand = format::screen::brand;

constexpr int32_t recordSize = format::progress::size;
constexpr int32_t recordVersion = format::progress::version;
constexpr int32_t splashMillis = 3000;
constexpr int32_t fadeMillis = 256;
// The level intro's box spans y = 20 down to H - 38; its text starts just below the box and rises
// through it one pixel per 40 ms.
constexpr int32_t introBoxTop = 20;
constexpr int32_t introMillisPerPixel = 40;
constexpr int32_t lastLevel = format::level::lastCampaignLevel;
constexpr int32_t upgradePose = 47; // the player's animation on the upgrade screen
constexpr int32_t arenaLevel = format::level::arena;
constexpr int32_t firstLevelItem = format::menu::firstLevelItem;
constexpr int32_t firstLanguageItem = format::menu::firstLanguageItem;
constexpr int32_t textBank = format::ids::firstTextBank;
constexpr int32_t firstMusic = format::ids::firstTrack;

// "Trell-Locale" codes in the order of the text banks.
constexpr const char16_t* localeCodes[] = {u"en", u"fr", u"de", u"it", u"es", u"pt"};

Ref<String> text(const char16_t* value) {
    return literal(value);
}

int32_t introBoxHeight(int32_t screenHeight) {
    return screenHeight - 38 - introBoxTop;
}

} // namespace

n::n(Ref<MIDlet> m) : j2me::s(m) {
    // The cheat flags are the canvas base's done flags of its key sequences: a completed sequence
    // sets its flag, and a flag the game clears lets its sequence be entered again.
    cheatFlags = sequenceDone.get();
    readManifest(m);
}

n::n(BlankObject blank) : j2me::s(blank) {}

void n::readManifest(Ref<MIDlet> m) {
    canvasVariance = j2me::s::a(m->getAppProperty(text(u"Trell-Canvas-Variance")), 0);
    b_v(j2me::s::a(m->getAppProperty(text(u"Trell-Idle-Threshold")), 0));
    ignoreNotify = j2me::s::a(text(u"Trell-Ignore-Notify"));
    sequencesEnabled = j2me::s::a(text(u"Trell-Cheats-Enable"));
    keySlots[slotLeftSoft] =
        j2me::s::a(m->getAppProperty(text(u"Trell-Left-Key-Code")), keySlots[slotLeftSoft]);
    keySlots[slotRightSoft] =
        j2me::s::a(m->getAppProperty(text(u"Trell-Right-Key-Code")), keySlots[slotRightSoft]);
    backKeyCode = j2me::s::a(m->getAppProperty(text(u"Trell-Back-Key-Code")), 0);
    if (j2me::s::a(text(u"Trell-Use-Double-Buffer"))) {
        doubleBuffer = true;
        doubleBufferImage = Image::createImage(800, 800);
    }
    localeLanguage = -1;
    Ref<String> locale = m->getAppProperty(text(u"Trell-Locale"));
    if (locale) {
        Ref<String> lower = locale->toLowerCase();
        for (int32_t k = 0; k < 6; ++k) {
            if (lower->equals(text(localeCodes[k]))) {
                localeLanguage = k;
            }
        }
    }
    softkeyReverse = j2me::s::a(text(u"Trell-Softkey-Reverse"));
}

// ---------------------------------------------------------------------------------------------
// Life cycle and the port's hooks

void n::a_v(int32_t event) {
    trace("n.a_v(I)V");
    switch (event) {
    case 0:
        k(20);
        j(200);
        f(stateStart, 0);
        i(PortConfig::width(), 480);
        greenVeyra = j2me::s::a(text(u"GreenVeyra"));
        break;
    case 1:
        if (!ignoreNotify && screen == statePlay) {
            f(statePause, 0);
        }
        break;
    case 2:
        j2me::s::n();
        break;
    case 3:
        if (a_Ll) {
            a_Ll->b();
        }
        a_Ll = nullptr;
        break;
    case 4:
        i(getWidth(), getHeight());
        break;
    case 5:
        if (soundOn && (screen == stateMainMenu || screen == stateAbout)) {
            m(musicTrack);
        }
        break;
    default:
        break;
    }
    j2me::s::a_v(event);
}

void n::a_v() {
    trace("n.a_v()V");
    j2me::s::a_v();
}

void n::b_v(int32_t threshold) {
    trace("n.b_v(I)V");
    j2me::s::b_v(threshold);
}

void n::sizeChanged(int32_t width, int32_t height) {
    trace("n.sizeChanged(II)V");
    if (width == 800) {
        if (portrait) {
            portrait = false;
            wrongOrientation = false;
            showNotify();
        }
        i(PortConfig::width(), 480);
        e(800, 480);
    } else if (!portrait) {
        portrait = true;
        wrongOrientation = true;
        hideNotify();
    }
    if (width != lastWidth && height != lastHeight) {
        lastWidth = width;
        lastHeight = height;
        lastShownTime = System::currentTimeMillis();
    }
}

int32_t n::portState() {
    trace("n.portState()I");
    return screen;
}

void n::portState(int32_t state) {
    trace("n.portState(I)V");
    screen = state;
}

int32_t n::portKeys() {
    trace("n.portKeys()I");
    int32_t keys = 0;
    keys |= upPressed ? 1 : 0;
    keys |= downPressed ? 2 : 0;
    keys |= leftPressed ? 4 : 0;
    keys |= rightPressed ? 8 : 0;
    keys |= firePressed ? 16 : 0;
    keys |= leftSoftPressed ? 32 : 0;
    keys |= (rightSoftPressed || backPressed) ? 64 : 0;
    return keys;
}

void n::portSoftkeys(Ref<j2me::n> canvas, Ref<Graphics> g) {
    trace("n.portSoftkeys(Ln;Ljavax/microedition/lcdui/Graphics;)V");
    canvas->d(g);
}

void n::layout(int32_t w, int32_t h) {
    i(w, h);
}

void n::requestFullRepaint() {
    if (auto* canvas = dynamic_cast<j2me::n*>(currentGameCanvas())) {
        canvas->j2me::s::n();
    }
}

void n::i(int32_t w, int32_t h) {
    trace("n.i(II)V");
    W = w;
    H_ = h;
    halfW = w / 2;
    halfH = h / 2;
    thirdW = w / 3;
    thirdH = h / 3;
    doubleW = 2 * w;
    hMinus68 = h - 68;
    hMinus58 = h - 58;
    wMinus20 = w - 20;
    wMinus62 = w - 62;
    playHeight = h - 54;
    playThird = (h - 54) / 3;
    tripleHMinus162 = 3 * h - 162;
    twoThirdsW = 2 * (w / 3);
    halfHPlus25 = h / 2 + 25;
    quarterH = h / 4;
    halfHPlusEighth = h / 2 + h / 8;
    bannerX = (w - 240) / 2;
    // The veyralust banner keeps the screen's height as its y.
    if (veyralustBanner) {
        veyralustBanner->d_v(h);
    }
    placeMenu();
}

// Menu positions follow the screen: the main menu near the bottom, the others mid-screen.
void n::placeMenu() {
    menuX = 30;
    menuY = screen == stateMainMenu ? H_ - 46 : H_ / 2;
    menuWidth = W - 60;
}

// ---------------------------------------------------------------------------------------------
// The tick

void n::frameUpdate() {
    e();
}

void n::drawGame(Ref<Graphics> g) {
    a(g);
}

void n::e() {
    trace("n.e()V");
    dt = b_i();
    dtWorld = dt;
    l();
    f();
    if (screen == PortMenu::menuState) {
        PortMenu::update();
        return;
    }
    if (saveFailed) {
        saveFailed = false;
        f(stateSaveFailed, 0);
        return;
    }
    runFade();
    switch (screen) {
    case stateStart:
        g();
        break;
    case stateLoading:
        i();
        break;
    case stateTitle:
    case stateSplash:
    case stateBrand:
        h();
        break;
    case stateMainMenu:
    case statePause:
    case stateLanguage:
        p();
        break;
    case statePlay:
        v();
        break;
    case stateHelp:
    case stateAbout:
        t();
        break;
    case stateQuit:
        c_v();
        break;
    case stateQuestion:
        s();
        break;
    case stateIntro:
        u();
        break;
    case stateUpgrade:
        A();
        break;
    case stateResults:
        B();
        break;
    case stateSaveFailed:
        d_v();
        break;
    default:
        break;
    }
}

// A running fade counts down; when a fade-in ends the whole screen is drawn again, since the fade
// itself paints the screen black.
void n::runFade() {
    if (!fadingIn && !fadingOut) {
        return;
    }
    fadeTime -= dt;
    if (fadeTime < 0) {
        fadeTime = 0;
    }
    fadeAlpha = fadingIn ? (fadeTime & 0xFF) : ((-fadeTime) & 0xFF);
    if (fadeTime == 0) {
        if (fadingIn) {
            j2me::s::n();
        }
        fadingIn = false;
        fadingOut = false;
    }
}

void n::f() {
    trace("n.f()V");
    upPressed = pressed(slotUp) || pressed(slotDigit2);
    downPressed = pressed(slotDown) || pressed(slotDigit8);
    leftPressed = pressed(slotLeft) || pressed(slotDigit4);
    rightPressed = pressed(slotRight) || pressed(slotDigit6);
    firePressed = pressed(slotFire) || pressed(slotDigit5);
    upHeld = held(slotUp) || held(slotDigit2);
    downHeld = held(slotDown) || held(slotDigit8);
    leftHeld = held(slotLeft) || held(slotDigit4);
    rightHeld = held(slotRight) || held(slotDigit6);
    fireHeld = held(slotFire) || held(slotDigit5);
    leftReleased = released(slotLeft) || released(slotDigit4);
    rightReleased = released(slotRight) || released(slotDigit6);
    int8_t leftSoftSlot = softkeyReverse ? slotRightSoft : slotLeftSoft;
    int8_t rightSoftSlot = softkeyReverse ? slotLeftSoft : slotRightSoft;
    leftSoftPressed = pressed(leftSoftSlot);
    rightSoftPressed = pressed(rightSoftSlot);
    backPressed = pressed(slotBack) || pressed(slotClear);
    confirmPressed = firePressed || downPressed;
    if (screen == statePlay && cutscene) {
        applyCutsceneInput();
    }
}

bool n::pressed(int8_t slot) {
    return j2me::s::a_z(slot);
}

bool n::held(int8_t slot) {
    return j2me::s::b(slot);
}

bool n::released(int8_t slot) {
    return j2me::s::c(slot);
}

bool n::goingBack() {
    return rightSoftPressed || backPressed;
}

void n::f(int32_t state, int32_t argument) {
    trace("n.f(II)V");
    if (state != stateHelp && state != stateAbout) {
        stopSound();
    }
    screen = state;
    placeMenu();
    setUpScreen(state, argument);
    j2me::s::n();
    fadingIn = true;
    fadingOut = false;
    fadeTime = fadeMillis;
    fadeAlpha = 255;
}

void n::setUpScreen(int32_t state, int32_t argument) {
    switch (state) {
    case stateLoading:
        loadStep = 0;
        loadTarget = argument;
        break;
    case stateTitle:
        brandImage = nullptr;
        screenTimer = splashMillis;
        break;
    case stateSplash:
    case stateBrand:
        screenTimer = splashMillis;
        break;
    case stateMainMenu:
        menuDepth = 0;
        o(format::menu::mainMenuItem);
        m(format::music::menu);
        break;
    case statePause:
        menuDepth = 0;
        o(format::menu::pauseMenuItem);
        break;
    case statePlay:
        // Play names no soft keys of its own; the labels of the screen before it (the intro's
        // "Skip", the pause menu's) would otherwise stay on the bar.
        setSoftLabels(-1, -1);
        break;
    case stateLanguage:
        menuDepth = 0;
        o(firstLanguageItem);
        break;
    case stateHelp:
        q(format::text::help);
        setSoftLabels(-1, format::text::back);
        break;
    case stateAbout:
        q(-1);
        setSoftLabels(-1, format::text::back);
        break;
    case stateQuestion:
        q(question);
        setSoftLabels(format::text::yes, format::text::no);
        break;
    case stateIntro:
        introTime = 0;
        q(storyText);
        textBox->a_v(introBoxHeight(H_));
        setSoftLabels(-1, format::text::skip);
        break;
    case stateUpgrade:
        q(format::text::upgrade);
        showUpgradedPlayer();
        setSoftLabels(format::text::next, -1);
        break;
    case stateResults:
        layOutResults();
        setSoftLabels(format::text::continueOn, -1);
        break;
    case stateSaveFailed:
        q(format::text::saveFailed);
        setSoftLabels(-1, format::text::exit);
        break;
    default:
        break;
    }
}

void n::setSoftLabels(int32_t left, int32_t right) {
    leftSoftLabel = left;
    rightSoftLabel = right;
}

void n::stopSound() {
    if (a_Ll) {
        a_Ll->b();
    }
}

void n::m(int32_t track) {
    trace("n.m(I)V");
    if (track < 0 || track >= format::music::trackCount) {
        return;
    }
    musicTrack = track;
    musicHeld = false;
    if (track != format::music::veyralust) {
        levelTrack = track;
    }
    stopSound();
    if (soundOn && a_Ll) {
        a_Ll->a_v(track);
    }
}

// ---------------------------------------------------------------------------------------------
// Start, splash screens, loading

void n::g() {
    trace("n.g()V");
    menuTable = readMenuTable();
    levelDirectory = j2me::r::b(format::ids::levelDirectory);
    Arr<Ref<j2me::j>> startImages = j2me::r::a_ALj(format::ids::startupImages);
    splashSet = make<j2me::d>(startImages, format::ids::titleBank);
    arrowSet = make<j2me::d>(startImages, format::ids::arrowBank);
    titleBank = splashSet->bank;
    headingFont = j2me::r::a_ALj(format::ids::headingFont);
    bodyFont = j2me::r::a_ALj(format::ids::bodyFont);
    splatterPalette = j2me::r::a_Ab(greenVeyra ? format::ids::greenSplatter : format::ids::redSplatter);
    loadSounds();
    q();
    if (localeLanguage >= 0) {
        needLanguage = false;
        h(textBank + localeLanguage);
    } else {
        r(languageItem);
    }
    titleAnimation = makeSprite(titleBank, format::menu::titleReveal);
    leftArrow = makeSprite(arrowSet->bank, format::menu::leftArrow);
    rightArrow = makeSprite(arrowSet->bank, format::menu::rightArrow);
    f(stateSplash, 0);
}

// The menu table: one big-endian entry per item; the port filters the PC options item.
Arr<int32_t> n::readMenuTable() {
    Arr<int8_t> bytes = j2me::r::b(format::ids::menuTable);
    int32_t count = bytes->length / 4;
    Arr<int32_t> table = newArray<int32_t>(count);
    for (int32_t k = 0; k < count; ++k) {
        table[k] = ((bytes[4 * k] & 0xFF) << 24) | ((bytes[4 * k + 1] & 0xFF) << 16) |
                   ((bytes[4 * k + 2] & 0xFF) << 8) | (bytes[4 * k + 3] & 0xFF);
    }
    table[format::menu::portOptionsItem] = PortMenu::item(table[format::menu::portOptionsItem]);
    return table;
}

void n::loadSounds() {
    Ref<j2me::l> sound = make<j2me::l>(Ref<j2me::s>::retain(this));
    for (int32_t slot = 0; slot < format::music::trackCount; ++slot) {
        sound->a(slot, firstMusic + slot, -1, 1);
    }
    sound->a(true);
}

Ref<j2me::o> n::makeSprite(Ref<j2me::g> bank, int32_t animation) {
    Ref<j2me::o> sprite = make<j2me::o>();
    sprite->a(bank);
    sprite->a_v(animation);
    sprite->c_v(halfW);
    sprite->d_v(halfH);
    return sprite;
}

void n::h() {
    trace("n.h()V");
    screenTimer -= dt;
    if (screenTimer < fadeMillis && !fadingOut) {
        fadingOut = true;
        fadingIn = false;
        fadeTime = fadeMillis;
    }
    if (screen == stateTitle && titleAnimation) {
        titleAnimation->a_z(dt);
    }
    if (screenTimer > 0 && !b_z()) {
        return;
    }
    if (screen == stateSplash) {
        f(stateBrand, 0);
    } else if (screen == stateBrand) {
        f(stateTitle, 0);
    } else if (needLanguage) {
        f(stateLanguage, 0);
    } else {
        loadIntoQuestion(format::text::playWithSound, stateMainMenu, stateMainMenu);
    }
}

void n::loadIntoQuestion(int32_t text, int32_t yes, int32_t no) {
    question = text;
    yesTarget = yes;
    noTarget = no;
    loadingText = format::text::loading;
    f(stateLoading, stateQuestion);
}

void n::i() {
    trace("n.i()V");
    g(loadStep);
    ++loadStep;
    if (loadStep > 31) {
        f(loadTarget, 0);
    }
}

// ---------------------------------------------------------------------------------------------
// Menus

int32_t n::c_i(int32_t item) {
    trace("n.c_i(I)I");
    return menuTable[item];
}

int32_t n::b_i(int32_t item) {
    trace("n.b_i(I)I");
    return (c_i(item) >> 12) & 15;
}

// The level list offers the levels up to the highest one unlocked (all with cheat flag 1).
bool n::selectable(int32_t item) {
    if ((menuTable[item] & selectableBit) == 0) {
        return false;
    }
    int32_t levelIndex = item - firstLevelItem;
    if (levelIndex >= 0 && levelIndex <= lastLevel) {
        return levelIndex <= unlockedLevel || cheatFlags[1];
    }
    return true;
}

int32_t n::a(bool forward, int32_t item, bool withinPage) {
    trace("n.a(ZIZ)I");
    int32_t count = menuTable->length;
    for (int32_t k = item; k >= 0 && k < count; k += forward ? 1 : -1) {
        if (selectable(k)) {
            return k;
        }
        int32_t end = forward ? lastOfPage : firstOfPage;
        if (withinPage && (menuTable[k] & end) != 0) {
            break;
        }
    }
    return -1;
}

void n::o(int32_t item) {
    trace("n.o(I)V");
    int32_t chosen = a(true, item, true);
    if (chosen < 0) {
        chosen = item;
    }
    menuCursor = chosen;
    int32_t kind = b_i(chosen);
    if (screen == stateLanguage) {
        setSoftLabels(14, -1);
    } else {
        int32_t right = menuDepth > 0 ? 2 : (screen == stateMainMenu ? 1 : 60);
        setSoftLabels(kind == kindOption ? 61 : 0, right);
    }
    bool first = (menuTable[chosen] & firstOfPage) != 0 || a(false, chosen - 1, true) < 0;
    bool last = (menuTable[chosen] & lastOfPage) != 0 || a(true, chosen + 1, true) < 0;
    if (leftArrow) {
        leftArrow->a_v(first ? format::menu::leftArrowDimmed : format::menu::leftArrow);
        rightArrow->a_v(last ? format::menu::rightArrowDimmed : format::menu::rightArrow);
    }
}

void n::p() {
    trace("n.p()V");
    int32_t shownScreen = screen;
    if (firePressed || leftSoftPressed) {
        n_v(menuCursor);
        j2me::s::n();
        if (screen == shownScreen) {
            o(menuCursor);
        }
    } else if (leftPressed) {
        moveCursor(false);
    } else if (rightPressed) {
        moveCursor(true);
    } else if (goingBack()) {
        r();
    }
    advanceMenuSprites();
}

void n::moveCursor(bool forward) {
    int32_t end = forward ? lastOfPage : firstOfPage;
    if ((menuTable[menuCursor] & end) != 0) {
        return;
    }
    int32_t next = a(forward, menuCursor + (forward ? 1 : -1), true);
    if (next >= 0) {
        o(next);
    }
}

void n::advanceMenuSprites() {
    if (screen == stateMainMenu && titleAnimation) {
        titleAnimation->a_z(dt);
    }
    if (leftArrow) {
        leftArrow->a_z(dt);
        rightArrow->a_z(dt);
    }
}

void n::r() {
    trace("n.r()V");
    if (menuDepth > 0) {
        --menuDepth;
        o(menuStack[menuDepth]);
    } else if (screen == stateMainMenu) {
        a(format::text::quitGame, stateQuit, stateMainMenu);
    } else if (screen == statePause) {
        o();
    }
}

void n::n_v(int32_t item) {
    trace("n.n(I)V");
    int32_t entry = c_i(item);
    int32_t kind = b_i(item);
    if (kind == kindSubMenu) {
        if (menuDepth < menuStack->length) {
            menuStack[menuDepth] = item;
            ++menuDepth;
        }
        o((entry >> 16) & 0xFF);
    } else if (kind == kindOption) {
        if ((entry & 0xFF) == format::text::soundOption) {
            soundOn = !soundOn;
            if (screen == stateMainMenu) {
                m(format::music::menu);
            }
        }
    } else if (kind == kindAction) {
        runMenuAction(item);
    }
}

void n::runMenuAction(int32_t item) {
    if (item >= firstLevelItem && item <= firstLevelItem + lastLevel) {
        p(item - firstLevelItem);
    } else if (item >= firstLanguageItem && item < firstLanguageItem + 6) {
        chooseLanguage(item);
    } else {
        switch (item) {
        case format::menu::arenaItem:
            p(arenaLevel);
            break;
        case format::menu::aboutItem:
            f(stateAbout, 0);
            break;
        case format::menu::helpItem:
            f(stateHelp, 0);
            break;
        case format::menu::quitItem:
        case format::menu::quitFromPauseItem:
            a(format::text::quitGame, stateQuit, screen);
            break;
        case format::menu::portOptionsItem:
            if (PortMenu::enabled) {
                PortMenu::open();
            }
            break;
        case format::menu::resetProgressItem:
            a(format::text::resetProgress, stateMainMenu, stateMainMenu);
            break;
        case format::menu::leaveLevelItem:
            a(format::text::leaveLevel, stateMainMenu, statePause);
            break;
        default:
            break;
        }
    }
}

void n::chooseLanguage(int32_t item) {
    r(item);
    languageItem = item;
    needLanguage = false;
    d_z();
    if (screen == stateLanguage) {
        loadIntoQuestion(format::text::playWithSound, stateMainMenu, stateMainMenu);
    } else if (menuDepth > 0) {
        --menuDepth;
        menuCursor = menuStack[menuDepth];
    }
}

void n::r(int32_t item) {
    trace("n.r(I)V");
    int32_t index = item - firstLanguageItem;
    if (index < 0 || index >= 6) {
        index = 0;
    }
    h(textBank + format::menu::bankOfLanguageItem[index]);
}

// ---------------------------------------------------------------------------------------------
// Questions and text screens

void n::a(int32_t questionText, int32_t yes, int32_t no) {
    trace("n.a(III)V");
    question = questionText;
    yesTarget = yes;
    noTarget = no;
    f(stateQuestion, 0);
}

void n::s() {
    trace("n.s()V");
    bool yes = firePressed || leftSoftPressed;
    bool no = !yes && goingBack();
    if (!yes && !no) {
        return;
    }
    switch (question) {
    case format::text::playWithSound:
        soundOn = yes;
        f(stateMainMenu, 0);
        break;
    case format::text::leaveLevel:
        if (yes) {
            loadingText = format::text::loading;
            f(stateLoading, stateMainMenu);
        } else {
            f(statePause, 0);
        }
        break;
    case format::text::tryAgain:
        if (yes) {
            retryFromCheckpoint();
            o();
        } else {
            loadingText = format::text::loading;
            f(stateLoading, stateMainMenu);
        }
        break;
    case format::text::resetProgress:
        if (yes) {
            N();
            d_z();
        }
        f(stateMainMenu, 0);
        break;
    default:
        if (yes) {
            f(yesTarget, 0);
        } else if (noTarget == statePlay) {
            o();
        } else {
            f(noTarget, 0);
        }
        break;
    }
}

void n::q(int32_t textId) {
    trace("n.q(I)V");
    Ref<String> content =
        textId < 0 ? a_LString(j2me::s::a_LString(format::text::about)) : j2me::s::a_LString(textId);
    j2me::s::a(bodyFont.get());
    Ref<j2me::t> box = make<j2me::t>(Ref<j2me::s>::retain(this));
    box->a(content, W - 20);
    textBox = box;
}

Ref<String> n::a_LString(Ref<String> content) {
    trace("n.a_LString(Ljava/lang/String;)Ljava/lang/String;");
    Ref<String> version = j2me::s::midlet->getAppProperty(text(u"MIDlet-Version"));
    if (!version) {
        version = text(u"undefined");
    }
    Ref<StringBuffer> out = make<StringBuffer>();
    for (int32_t k = 0; k < content->length(); ++k) {
        char16_t c = content->charAt(k);
        if (c == u'%') {
            out->append(version);
        } else {
            out->append(c);
        }
    }
    return out->toString();
}

void n::t() {
    trace("n.t()V");
    if (goingBack()) {
        f(stateMainMenu, 0);
        return;
    }
    int32_t step = dt * 150 / 1024;
    if (step < 1) {
        step = 1;
    }
    if (downHeld) {
        scrollText(-step);
    } else if (upHeld) {
        scrollText(step);
    }
}

// Keeps the text within its box: it moves up no further than its last line reaching the bottom.
void n::scrollText(int32_t delta) {
    Ref<j2me::t> box = textBox.get();
    int32_t lineHeight = box->a_i();
    int32_t overflow = lineHeight * box->b() - textAreaHeight();
    int32_t lowest = overflow > 0 ? -overflow : 0;
    int32_t target = box->scrollOffset + delta;
    if (target < lowest) {
        target = lowest;
    }
    if (target > 0) {
        target = 0;
    }
    box->a_v(target - box->scrollOffset);
}

int32_t n::textAreaHeight() {
    return H_ - 18 - 40;
}

void n::u() {
    trace("n.u()V");
    introTime += dt;
    while (introTime >= introMillisPerPixel) {
        introTime -= introMillisPerPixel;
        textBox->a_v(-1);
    }
    Ref<j2me::t> box = textBox.get();
    int32_t lineCount = box->a_i();
    int32_t bottom = introBoxTop + box->scrollOffset + lineCount * box->b();
    if (goingBack() || bottom + 40 < introBoxTop) {
        f(statePlay, 0);
    }
}

void n::c_v() {
    trace("n.c_v()V");
    d_z();
    l(3);
}

void n::d_v() {
    trace("n.d_v()V");
    if (goingBack()) {
        l(3);
    }
}

void n::A() {
    trace("n.A()V");
    if (player && player->bank) {
        player->a_z(dt);
    }
    if (leftSoftPressed) {
        p(level + 1);
    }
}

// The upgrade screen shows the player in its upgrade pose, standing above the text.
void n::showUpgradedPlayer() {
    Ref<j2me::a>& p = player.get();
    if (!p || !p->bank || upgradePose >= p->bank->a()) {
        return;
    }
    p->a_v(upgradePose);
    p->e(0);
    p->c_v(halfW);
    p->d_v(H_ / 3 - 8);
    p->previousX = p->x;
    p->previousY = p->y;
}

// The arena's results: the score, the high score, and the praise when the score beat it.
void n::layOutResults() {
    Ref<String> content = concat(j2me::s::a_LString(format::text::score), String::valueOf(arenaScore));
    content = concat(concat(content, text(u"\n")), j2me::s::a_LString(format::text::best));
    content = concat(content, String::valueOf(highScore));
    if (newHighScore) {
        content = concat(concat(content, text(u"\n")), j2me::s::a_LString(format::text::newBest));
    }
    j2me::s::a(bodyFont.get());
    Ref<j2me::t> box = make<j2me::t>(Ref<j2me::s>::retain(this));
    box->a(content, W - 20);
    textBox = box;
}

void n::B() {
    trace("n.B()V");
    if (leftSoftPressed) {
        loadingText = format::text::loading;
        f(stateLoading, stateMainMenu);
    }
}

// ---------------------------------------------------------------------------------------------
// Play and the level sequence

void n::o() {
    trace("n.o()V");
    f(statePlay, 0);
    // The veyralust mode keeps its own music from its first phase to its end; music a script
    // stopped stays off.
    if (!musicHeld) {
        m(veyralustPhase != 0 ? format::music::veyralust : levelTrack);
    }
}

void n::p(int32_t levelNumber) {
    trace("n.p(I)V");
    level = levelNumber;
    loadingText = format::text::firstLevelName + levelNumber;
    // The arena counts from nothing on every visit.
    arenaScore = 0;
    arenaScoreText = concat(j2me::s::a_LString(format::text::score), text(u"000"));
    if (levelNumber == arenaLevel) {
        f(stateLoading, statePlay);
        return;
    }
    storyText = format::text::storyOf(levelNumber);
    f(stateLoading, stateIntro);
}

void n::a(bool won) {
    trace("n.a(Z)V");
    if (!won) {
        if (level == arenaLevel) {
            newHighScore = arenaScore > highScore;
            if (newHighScore) {
                highScore = arenaScore;
            }
            d_z();
            f(stateResults, 0);
        } else {
            // The player's next tick in play, after the retry question, restores it.
            awaitingRetry = true;
            stopSound();
            a(format::text::tryAgain, statePlay, stateMainMenu);
        }
        return;
    }
    bool upgrade =
        (level == 1 && comboLength < 4) || (level == 3 && comboLength < 5) || (level == 5 && comboLength < 6);
    if (level < lastLevel && level == unlockedLevel) {
        ++unlockedLevel;
    }
    if (upgrade) {
        ++comboLength;
        attackPower += 30;
        endVeyralustMode();
    }
    d_z();
    if (upgrade) {
        f(stateUpgrade, 0);
    } else if (level >= lastLevel) {
        loadingText = format::text::loading;
        f(stateLoading, stateMainMenu);
    } else {
        p(level + 1);
    }
}

// ---------------------------------------------------------------------------------------------
// The progress record

void n::q() {
    trace("n.q()V");
    Arr<int8_t> record = a_Ab(format::progress::recordId);
    if (record && record->length >= recordSize && record[format::progress::versionAt] == recordVersion) {
        b(record);
        return;
    }
    N();
    d_z();
}

void n::b(Arr<int8_t> record) {
    trace("n.b([B)V");
    namespace progress = format::progress;
    languageItem = record[progress::languageItemAt];
    comboLength = record[progress::comboLengthAt];
    attackPower =
        ((record[progress::attackPowerAt] & 0xFF) << 8) | (record[progress::attackPowerAt + 1] & 0xFF);
    unlockedLevel = record[progress::unlockedLevelAt];
    for (int32_t k = 0; k < format::progress::flagCount; ++k) {
        progressFlags[k] = record[progress::firstFlagAt + k] == 1;
    }
    highScore = ((record[progress::highScoreAt] & 0xFF) << 8) | (record[progress::highScoreAt + 1] & 0xFF);
}

void n::c(Arr<int8_t> record) {
    trace("n.c([B)V");
    namespace progress = format::progress;
    record[progress::versionAt] = recordVersion;
    record[progress::needLanguageAt] = static_cast<int8_t>(needLanguage ? 1 : 0);
    record[progress::languageItemAt] = static_cast<int8_t>(languageItem);
    record[progress::comboLengthAt] = static_cast<int8_t>(comboLength);
    record[progress::attackPowerAt] = static_cast<int8_t>(attackPower >> 8);
    record[progress::attackPowerAt + 1] = static_cast<int8_t>(attackPower);
    record[progress::unlockedLevelAt] = static_cast<int8_t>(unlockedLevel);
    for (int32_t k = 0; k < format::progress::flagCount; ++k) {
        record[progress::firstFlagAt + k] = static_cast<int8_t>(progressFlags[k] ? 1 : 0);
    }
    record[progress::highScoreAt] = static_cast<int8_t>(highScore >> 8);
    record[progress::highScoreAt + 1] = static_cast<int8_t>(highScore);
}

bool n::d_z() {
    trace("n.d_z()Z");
    Arr<int8_t> record = newArray<int8_t>(recordSize);
    c(record);
    bool saved = j2me::s::a(format::progress::recordId, std::move(record));
    if (!saved) {
        saveFailed = true;
    }
    return saved;
}

void n::N() {
    trace("n.N()V");
    comboLength = 3;
    attackPower = 80;
    unlockedLevel = 0;
    for (int32_t k = 0; k < format::progress::flagCount; ++k) {
        progressFlags[k] = false;
    }
    highScore = 0;
    needLanguage = true;
    languageItem = firstLanguageItem;
}

// ---------------------------------------------------------------------------------------------
// Painting

void n::a(Ref<Graphics> g) {
    trace("n.a(Ljavax/microedition/lcdui/Graphics;)V");
    PortConfig::beginFrame();
    if (screen == PortMenu::menuState) {
        PortMenu::paint(Ref<j2me::n>::retain(this), g);
        return;
    }
    if (portrait) {
        paintPortrait(g);
        return;
    }
    g->setClip(0, 0, W, H_);
    bool softKeys = paintScreen(g);
    if (softKeys) {
        d(g);
    }
    if (fadeTime > 0) {
        g->setColor(0);
        j2me::s::a(g, 0, 0, W, 0, 0, H_, fadeAlpha);
        j2me::s::a(g, W, 0, 0, H_, W, H_, fadeAlpha);
    }
}

// Draws the current screen; whether it has a soft-key bar.
bool n::paintScreen(Ref<Graphics> g) {
    switch (screen) {
    case stateLoading:
        c(g);
        return false;
    case stateSplash:
    case stateBrand:
    case stateTitle:
        paintSplash(g);
        return false;
    case stateMainMenu:
        paintMenuBackground(g);
        a(g, menuX, menuY, menuWidth);
        return true;
    case statePause:
    case stateLanguage:
        clearScreen(g);
        a(g, menuX, menuY, menuWidth);
        return true;
    case statePlay:
        paintPlay(g);
        return true;
    case stateHelp:
    case stateAbout:
    case stateQuestion:
    case stateIntro:
    case stateUpgrade:
    case stateResults:
    case stateSaveFailed:
        paintTextScreen(g);
        return true;
    default:
        clearScreen(g);
        return false;
    }
}

void n::clearScreen(Ref<Graphics> g) {
    g->setColor(0);
    g->fillRect(0, 0, W, H_);
}

void n::paintSplash(Ref<Graphics> g) {
    clearScreen(g);
    if (screen == stateSplash) {
        splashSet->images[0]->a(g, halfW, halfH, 0);
    } else if (screen == stateBrand) {
        if (!brandImage) {
            brandImage = Image::createImage(text(u"/brand0.png"));
        }
        g->drawImage(brandImage.get(), halfW, halfH, anchorCentre);
    } else if (titleAnimation) {
        titleAnimation->c_v(halfW);
        titleAnimation->d_v(halfH);
        titleAnimation->a(g);
    }
}

// The main menu's background: the start-up set's strip repeated across the width, and the title.
void n::paintMenuBackground(Ref<Graphics> g) {
    clearScreen(g);
    Ref<j2me::j> strip = splashSet->images[1];
    int32_t stripWidth = strip->c_i(0);
    for (int32_t x = 0; stripWidth > 0 && x < W; x += stripWidth) {
        strip->a(g, x, 0, 0);
    }
    titleAnimation->c_v(halfW);
    titleAnimation->d_v(thirdH);
    titleAnimation->a(g);
}

void n::paintTextScreen(Ref<Graphics> g) {
    clearScreen(g);
    Ref<j2me::t> box = textBox.get();
    if (!box) {
        return;
    }
    j2me::s::a(bodyFont.get());
    switch (screen) {
    case stateQuestion:
    case stateSaveFailed:
        box->a(g, 0, H_ / 3, textAreaHeight(), anchorTopCentre);
        break;
    case stateIntro:
        box->a(g, 0, introBoxTop, introBoxHeight(H_), anchorTopCentre);
        break;
    case stateUpgrade:
        if (player && player->bank) {
            static_cast<j2me::o&>(*player.get()).a(g);
        }
        box->a(g, 0, H_ / 3, textAreaHeight(), anchorTopCentre);
        j2me::s::a(headingFont.get());
        j2me::s::a(g, String::valueOf(comboLength), halfW, halfH + 25, anchorBaselineCentre);
        break;
    case stateResults:
        paintResults(g);
        break;
    default:
        box->a(g, 0, 20, textAreaHeight(), anchorTopLeft);
        break;
    }
}

void n::paintResults(Ref<Graphics> g) {
    textBox->a(g, 0, H_ / 3, textAreaHeight(), anchorTopCentre);
}

void n::paintPortrait(Ref<Graphics> g) {
    g->setClip(0, 0, 800, 800);
    g->setColor(0);
    g->fillRect(0, 0, 800, 800);
    if (!dualImage) {
        try {
            dualImage = Image::createImage(text(u"/dual.png"));
        } catch (const JavaThrow&) {
            return;
        }
    }
    g->drawImage(dualImage.get(), 240, 400, anchorCentre);
}

void n::c(Ref<Graphics> g) {
    trace("n.c(Ljavax/microedition/lcdui/Graphics;)V");
    clearScreen(g);
    j2me::s::a(headingFont.get());
    j2me::s::a(g, j2me::s::a_LString(loadingText), halfW, halfH, anchorBaselineCentre);
    int32_t x = halfW - 32;
    int32_t y = halfH + 10;
    g->setColor(0x000022);
    g->fillRect(x, y, 64, 2);
    g->setColor(0xFF0000);
    g->drawRect(x, y, 63, 1);
    for (int32_t k = 0; k < 32; ++k) {
        g->setColor(k > loadStep ? 0x440000 : 0xFF0000);
        g->fillRect(x + 2 * k, y, 2, 2);
    }
}

void n::d(Ref<Graphics> g) {
    trace("n.d(Ljavax/microedition/lcdui/Graphics;)V");
    g->setColor(0);
    g->fillRect(0, H_ - 18, W, 18);
    g->setColor(0xFFFFFF);
    g->drawLine(0, H_ - 18, W - 1, H_ - 18);
    j2me::s::a(bodyFont.get());
    int32_t onLeft = softkeyReverse ? rightSoftLabel : leftSoftLabel;
    int32_t onRight = softkeyReverse ? leftSoftLabel : rightSoftLabel;
    if (onLeft >= 0) {
        j2me::s::a(g, j2me::s::a_LString(onLeft), 4, H_ - 1, anchorBottomLeft);
    }
    if (onRight >= 0) {
        j2me::s::a(g, j2me::s::a_LString(onRight), W - 4, H_ - 1, anchorBottomRight);
    }
}

void n::a(Ref<Graphics> g, int32_t x, int32_t y, int32_t width) {
    trace("n.a(Ljavax/microedition/lcdui/Graphics;III)V");
    j2me::s::a(headingFont.get());
    int32_t lineHeight = j2me::s::a_i();
    g->setColor(0);
    g->fillRect(0, y - lineHeight, W, 2 * lineHeight);
    a(g, x + width / 2, y);
    leftArrow->c_v(x);
    leftArrow->d_v(y);
    leftArrow->a(g);
    rightArrow->c_v(x + width);
    rightArrow->d_v(y);
    rightArrow->a(g);
}

void n::a(Ref<Graphics> g, int32_t x, int32_t y) {
    trace("n.a(Ljavax/microedition/lcdui/Graphics;II)V");
    int32_t item = menuCursor;
    int32_t entry = c_i(item);
    Ref<String> label = PortMenu::label(item, j2me::s::a_LString(entry & 0xFF));
    if (item >= firstLevelItem && item <= firstLevelItem + lastLevel) {
        label = concat(concat(String::valueOf(item - firstLevelItem + 1), text(u". ")), label);
    }
    if (b_i(item) == kindOption && (entry & 0xFF) == format::text::soundOption) {
        label = concat(label, j2me::s::a_LString(soundOn ? format::text::on : format::text::off));
    }
    j2me::s::a(headingFont.get());
    j2me::s::a(g, label, x, y - j2me::s::a_i() / 2, anchorTopCentre);
}

// ---------------------------------------------------------------------------------------------
// The state digest

void n::digest(DigestContext& d) {
    digestFields(*this, d);
}

// ---------------------------------------------------------------------------------------------
// The methods of the class that do nothing of their own here: each only leaves its trace.

void n::g(int32_t, int32_t) {
    trace("n.g(II)V");
}

void n::b_v() {
    trace("n.b_v()V");
}

void n::a_v(Ref<j2me::a>) {
    trace("n.a_v(La;)V");
}

void n::b(bool) {
    trace("n.b(Z)V");
}

void n::c_v(int32_t) {
    trace("n.c_v(I)V");
}

void n::e(Ref<j2me::a>) {
    trace("n.e(La;)V");
}

void n::g(Ref<j2me::a>, int32_t) {
    trace("n.g(La;I)V");
}

void n::a(int32_t, int32_t, int32_t, int32_t, int32_t) {
    trace("n.a(IIIII)V");
}

} // namespace j2me

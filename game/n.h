#pragma once
// The game canvas: the screen state machine (splash screens, language choice, menus, loading,
// play, pause, text screens, questions), the per-tick input flags, the saved progress record, the
// layout metrics for the logical width, and the hooks the desktop edition added. Almost all of
// the game's state lives in this class's statics, as in the phone game.
//
// Inside this class the single-letter member functions hide the game's single-letter class
// names, so the class itself and the other game classes are always named with `j2me::`.

#include "game/Fields.h"
#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
#include "game/format/Effects.h"
#include "game/format/Level.h"
#include "game/format/Player.h"
#include "game/format/Screens.h"
#include "game/g.h"
#include "game/i.h"
#include "game/j.h"
#include "game/m.h"
#include "game/o.h"
#include "game/s.h"
#include "game/t.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/String.h"
#include "runtime/lang/System.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"

#include <cstdint>

namespace j2me {

class a;
class c;
class e;
class i;
class m;
class v;

class n : public s {
public:
    explicit n(Ref<MIDlet> m);
    explicit n(BlankObject blank);

    // Overrides of the canvas base: the life-cycle event hook, the canvas size, the level
    // decoder's callbacks, and the per-frame update and drawing the base's run loop and paint call.
    void a_v(int32_t event) override;
    void sizeChanged(int32_t width, int32_t height) override;
    void j() override;
    void a_v(int32_t slot, int32_t image, int32_t tileWidth, int32_t tileHeight) override;
    void c(int32_t columns, int32_t rows) override;
    void b(int32_t column, int32_t row, int32_t value) override;
    void d(int32_t type, int32_t count) override;
    void c(int32_t type, int32_t x, int32_t y) override;
    void frameUpdate() override;
    void drawGame(Ref<Graphics> g) override;
    void digest(DigestContext& d) override;

    // The base's other overloads stay reachable beside this class's own.
    using j2me::s::a;
    using j2me::s::a_i;
    using j2me::s::a_LString;
    using j2me::s::a_v;
    using j2me::s::a_z;
    using j2me::s::b;
    using j2me::s::b_i;
    using j2me::s::c;
    using j2me::s::c_i;
    using j2me::s::d;
    using j2me::s::e;
    using j2me::s::h;
    using j2me::s::i;
    using j2me::s::j;
    using j2me::s::m;

    // Hooks added for the desktop edition.
    static int32_t portState();
    static void portState(int32_t state);
    static int32_t portKeys();
    static void portSoftkeys(Ref<j2me::n> canvas, Ref<Graphics> g);

    // The layout metrics for a screen of w x h (PortConfig.widthChanged lays the game out again).
    static void layout(int32_t w, int32_t h);
    // Asks the canvas for a full repaint (borders included) at its next paint.
    static void requestFullRepaint();

    // The level release: the level's world, scripts, projectiles, hit effects and pickups go
    // (f.a()V releases the layers' buffers and the collision grid first).
    static void releaseLevel();
    // The hit effects in use, each under "n.hitEffects[k].", after the digest's deep objects.
    static void digestHitEffects(DigestContext& d);

    // The game's methods, in the order of the class. Roles are listed at the top of n.cpp.
    Ref<String> a_LString(Ref<String> text);
    void f(int32_t state, int32_t argument);
    void b_v(int32_t threshold) override;
    void a_v() override;
    void g(int32_t x, int32_t y);
    void o();
    void m(int32_t track);
    void p();
    void q();
    void r();
    void b_v();
    void a(bool won);
    // The Java method n(I)V: C++ reserves the class's own name for constructors.
    void n_v(int32_t item);
    void s();
    void o(int32_t item);
    void a_v(Ref<j2me::a> actor);
    void b(bool value);
    void t();
    void u();
    void p(int32_t level);
    void b(Ref<j2me::a> actor);
    void q(int32_t text);
    void c_v(int32_t value);
    bool d_z();
    void v();
    void w();
    void x();
    void y();
    void a(Ref<j2me::a> actor, int32_t x, int32_t y);
    Arr<Arr<int8_t>> a_AAb(Arr<int8_t> data);
    bool a_z(Ref<j2me::a> actor);
    void z();
    void c(Ref<j2me::a> actor);
    void a(Ref<j2me::a> actor, int32_t animation);
    Ref<j2me::a> a_La(int32_t id, int32_t kind, int32_t x, int32_t y);
    void d(Ref<j2me::a> actor);
    void e(Ref<j2me::a> actor);
    Ref<j2me::a> a_La(int32_t id);
    void b(Ref<j2me::a> actor, int32_t x, int32_t y);
    void b(Ref<j2me::a> actor, int32_t value);
    void c(Ref<j2me::a> actor, int32_t state);
    void A();
    int32_t b_i(int32_t item);
    void d(int32_t value);
    void d(Ref<j2me::a> actor, int32_t value);
    void B();
    void e(Ref<j2me::a> actor, int32_t value);
    void C();
    void f(Ref<j2me::a> actor, int32_t value);
    void D();
    void h(int32_t x, int32_t y);
    void d(int32_t x, int32_t y, int32_t amount);
    void E();
    void e(int32_t value);
    void a(int32_t question, int32_t yesTarget, int32_t noTarget);
    void F();
    void G();
    void a(Ref<j2me::c> script);
    void f(int32_t value);
    void H();
    void I();
    void g(Ref<j2me::a> actor, int32_t value);
    void J();
    void K();
    void a(int32_t v0, int32_t v1, int32_t v2, int32_t v3, int32_t v4);
    void c_v();
    void L();
    void a(int32_t x, int32_t y, Ref<j2me::g> bank, int32_t animation, bool mirrored);
    void g(int32_t step);
    void M();
    void a(int32_t x, int32_t y);
    void d_v();
    void e();
    void f();
    void g();
    void h();
    void i();
    void a(Ref<Graphics> g);
    void a(Ref<Graphics> g, int32_t x, int32_t y);
    void c(Ref<Graphics> g);
    void a(Ref<Graphics> g, Ref<j2me::a> actor);
    void b(int32_t x, int32_t y);
    static void i(int32_t w, int32_t h);
    void d(Ref<Graphics> g);
    void b(Arr<int8_t> record);
    int32_t a(bool forward, int32_t item, bool withinPage);
    void N();
    int32_t c_i(int32_t item);
    void r(int32_t item);
    void a(Ref<Graphics> g, int32_t x, int32_t y, int32_t width);
    void c(Arr<int8_t> record);
    Ref<j2me::i> a_Li(int32_t resource, bool lastLayer);

#define VP_N_SCREEN_STATICS(X)                                                                               \
    /* Screen state and its timers. */                                                                       \
    X(int32_t, screen, 0, fieldKept)                                                                         \
    X(int32_t, loadStep, 0, fieldKept)                                                                       \
    X(int32_t, loadTarget, 0, fieldKept)                                                                     \
    X(int32_t, screenTimer, 0, fieldKept)                                                                    \
    X(int32_t, question, 0, fieldKept)                                                                       \
    X(int32_t, yesTarget, 0, fieldKept)                                                                      \
    X(int32_t, noTarget, 0, fieldKept)                                                                       \
    X(int32_t, loadingText, 19, fieldKept)                                                                   \
    X(int32_t, storyText, 0, fieldKept)                                                                      \
    X(int32_t, leftSoftLabel, -1, fieldKept)                                                                 \
    X(int32_t, rightSoftLabel, -1, fieldKept)                                                                \
    X(int32_t, fadeTime, 0, fieldKept)                                                                       \
    X(int32_t, fadeAlpha, 0, fieldKept)                                                                      \
    X(bool, fadingIn, false, fieldKept)                                                                      \
    X(bool, fadingOut, false, fieldKept)                                                                     \
    /* Progress. */                                                                                          \
    X(int32_t, level, 0, fieldKept)                                                                          \
    X(int32_t, unlockedLevel, 0, fieldKept)                                                                  \
    X(int32_t, comboLength, 0, fieldKept)                                                                    \
    X(int32_t, attackPower, 0, fieldKept)                                                                    \
    X(Arr<bool>, progressFlags, newArray<bool>(format::progress::flagCount), fieldKept)                      \
    X(int32_t, highScore, 0, fieldKept)                                                                      \
    X(int32_t, languageItem, 0, fieldKept)                                                                   \
    X(bool, needLanguage, false, fieldKept)                                                                  \
    X(bool, soundOn, false, fieldKept)                                                                       \
    X(Arr<bool>, cheatFlags, newArray<bool>(3), fieldKept)                                                   \
    /* Menus. */                                                                                             \
    X(Arr<int32_t>, menuTable, nullptr, fieldKept)                                                           \
    X(int32_t, menuCursor, 0, fieldKept)                                                                     \
    X(Arr<int32_t>, menuStack, newArray<int32_t>(10), fieldKept)                                             \
    X(int32_t, menuDepth, 0, fieldKept)                                                                      \
    /* Tick length and layout metrics. */                                                                    \
    X(int32_t, dt, 20, fieldKept)                                                                            \
    X(int32_t, dtWorld, 0, fieldKept)                                                                        \
    X(int32_t, W, 0, fieldKept)  /* the screen width */                                                      \
    X(int32_t, H_, 0, fieldKept) /* the screen height H (the name H is also a method's) */                   \
    X(int32_t, halfW, 0, fieldKept)                                                                          \
    X(int32_t, halfH, 0, fieldKept)                                                                          \
    X(int32_t, thirdW, 0, fieldKept)                                                                         \
    X(int32_t, thirdH, 0, fieldKept)                                                                         \
    X(int32_t, doubleW, 0, fieldKept)                                                                        \
    X(int32_t, hMinus68, 0, fieldKept)                                                                       \
    X(int32_t, hMinus58, 0, fieldKept)                                                                       \
    X(int32_t, wMinus20, 0, fieldKept)                                                                       \
    X(int32_t, wMinus62, 0, fieldKept)                                                                       \
    X(int32_t, playHeight, 0, fieldKept)                                                                     \
    X(int32_t, playThird, 0, fieldKept)                                                                      \
    X(int32_t, tripleHMinus162, 0, fieldKept)                                                                \
    X(int32_t, twoThirdsW, 0, fieldKept)                                                                     \
    X(int32_t, halfHPlus25, 0, fieldKept)                                                                    \
    X(int32_t, quarterH, 0, fieldKept)                                                                       \
    X(int32_t, halfHPlusEighth, 0, fieldKept)                                                                \
    X(int32_t, bannerX, 0, fieldKept)                                                                        \
    X(int32_t, menuX, 0, fieldKept)                                                                          \
    X(int32_t, menuY, 0, fieldKept)                                                                          \
    X(int32_t, menuWidth, 0, fieldKept)                                                                      \
    /* Manifest attributes. */                                                                               \
    X(bool, greenVeyra, false, fieldKept)                                                                    \
    X(int32_t, canvasVariance, 0, fieldKept)                                                                 \
    X(bool, ignoreNotify, false, fieldKept)                                                                  \
    X(bool, softkeyReverse, false, fieldKept)                                                                \
    X(int32_t, localeLanguage, -1, fieldKept)                                                                \
    X(int32_t, backKeyCode, 0, fieldKept)                                                                    \
    /* Input flags of this tick. */                                                                          \
    X(bool, upPressed, false, fieldKept)                                                                     \
    X(bool, downPressed, false, fieldKept)                                                                   \
    X(bool, leftPressed, false, fieldKept)                                                                   \
    X(bool, rightPressed, false, fieldKept)                                                                  \
    X(bool, firePressed, false, fieldKept)                                                                   \
    X(bool, upHeld, false, fieldKept)                                                                        \
    X(bool, downHeld, false, fieldKept)                                                                      \
    X(bool, leftHeld, false, fieldKept)                                                                      \
    X(bool, rightHeld, false, fieldKept)                                                                     \
    X(bool, fireHeld, false, fieldKept)                                                                      \
    X(bool, leftReleased, false, fieldKept)                                                                  \
    X(bool, rightReleased, false, fieldKept)                                                                 \
    X(bool, leftSoftPressed, false, fieldKept)                                                               \
    X(bool, rightSoftPressed, false, fieldKept)                                                              \
    X(bool, backPressed, false, fieldKept)                                                                   \
    X(bool, confirmPressed, false, fieldKept)                                                                \
    /* Music, saving, screens' own state. */                                                                 \
    X(int32_t, musicTrack, -1, fieldKept)                                                                    \
    X(int32_t, levelTrack, 0, fieldKept)                                                                     \
    X(bool, saveFailed, false, fieldKept)                                                                    \
    X(bool, portrait, false, fieldKept)                                                                      \
    X(int32_t, lastWidth, 800, fieldKept)                                                                    \
    X(int32_t, lastHeight, 480, fieldKept)                                                                   \
    X(int32_t, introTime, 0, fieldKept)                                                                      \
    /* Resources loaded at start. */                                                                         \
    X(Arr<Ref<j2me::j>>, headingFont, nullptr, fieldKept)                                                    \
    X(Arr<Ref<j2me::j>>, bodyFont, nullptr, fieldKept)                                                       \
    X(Arr<int8_t>, levelDirectory, nullptr, fieldKept)                                                       \
    X(Ref<j2me::d>, splashSet, nullptr, fieldDeep)                                                           \
    X(Ref<j2me::d>, arrowSet, nullptr, fieldDeep)                                                            \
    X(Ref<j2me::g>, titleBank, nullptr, fieldDeep)                                                           \
    X(Ref<j2me::o>, titleAnimation, nullptr, fieldDeep)                                                      \
    X(Ref<j2me::o>, leftArrow, nullptr, fieldDeep)                                                           \
    X(Ref<j2me::o>, rightArrow, nullptr, fieldDeep)                                                          \
    X(Ref<Image>, brandImage, nullptr, fieldKept)                                                            \
    X(Ref<Image>, dualImage, nullptr, fieldKept)                                                             \
    X(Ref<j2me::t>, textBox, nullptr, fieldDeep)

    // ---- The level world: the loaded level's layers, camera and objects ----------------------
#define VP_N_LEVEL_STATICS(X)                                                                                \
    /* Layers and cell size (the last layer loaded sets the cell size the grid and the camera use). */       \
    X(int32_t, layerCount, 0, fieldReleased)                                                                 \
    X(int32_t, layerIndex, 0, fieldReleased)                                                                 \
    X(int32_t, collisionLayer, 0, fieldKept)                                                                 \
    X(int32_t, tileWidth, 0, fieldKept)                                                                      \
    X(int32_t, tileHeight, 0, fieldKept)                                                                     \
    X(Arr<bool>, kindsPresent, newArray<bool>(format::level::kindCount), fieldElementsReleased)              \
    X(Arr<Ref<j2me::i>>, layers, nullptr, fieldReleased)                                                     \
    X(Ref<j2me::i>, mainLayer, nullptr, fieldReleased | fieldDeep)                                           \
    /* The camera, whether it follows its focus (scripts can hold it still), the cut-scene flag and the */   \
    /* cut-scene's second actor, whose midpoint with the player the camera then follows. */                  \
    X(Ref<j2me::e>, camera, nullptr, fieldDeep)                                                              \
    X(bool, cameraFollow, true, fieldReleased)                                                               \
    X(bool, cutscene, false, fieldReleased)                                                                  \
    X(Ref<j2me::a>, cutsceneFocus, nullptr, fieldReleased | fieldDeep)                                       \
    /* Actor lists, each with its fill count: the scripted actors (enemies, type 2, active ones first), */   \
    /* the ambient actors (0), the second (5), third (22) and fourth (23) lists, the doors (8), the */       \
    /* switches (11) and the blocks (18). */                                                                 \
    X(Arr<Ref<j2me::a>>, scriptedActors, nullptr, fieldReleased)                                             \
    X(int32_t, scriptedCount, 0, fieldReleased)                                                              \
    X(Arr<Ref<j2me::a>>, ambientActors, nullptr, fieldReleased)                                              \
    X(int32_t, ambientCount, 0, fieldReleased)                                                               \
    X(Arr<Ref<j2me::a>>, secondActors, nullptr, fieldReleased)                                               \
    X(int32_t, secondCount, 0, fieldReleased)                                                                \
    X(Arr<Ref<j2me::a>>, thirdActors, nullptr, fieldReleased)                                                \
    X(int32_t, thirdCount, 0, fieldReleased)                                                                 \
    X(Arr<Ref<j2me::a>>, fourthActors, nullptr, fieldReleased)                                               \
    X(int32_t, fourthCount, 0, fieldReleased)                                                                \
    X(Arr<Ref<j2me::a>>, doors, nullptr, fieldReleased)                                                      \
    X(int32_t, doorCount, 0, fieldReleased)                                                                  \
    X(Arr<Ref<j2me::a>>, switches, nullptr, fieldReleased)                                                   \
    X(int32_t, switchCount, 0, fieldReleased)                                                                \
    X(Arr<Ref<j2me::a>>, blocks, nullptr, fieldReleased)                                                     \
    X(int32_t, blockCount, 0, fieldReleased)                                                                 \
    /* Rectangular zones (type 16; pixels) with their flag bit. */                                           \
    X(Arr<int32_t>, zoneX, nullptr, fieldReleased)                                                           \
    X(Arr<int32_t>, zoneY, nullptr, fieldReleased)                                                           \
    X(Arr<int32_t>, zoneWidth, nullptr, fieldReleased)                                                       \
    X(Arr<int32_t>, zoneHeight, nullptr, fieldReleased)                                                      \
    X(Arr<bool>, zoneFlags, nullptr, fieldReleased)                                                          \
    X(int32_t, zoneCount, 0, fieldReleased)                                                                  \
    /* Zones with four bytes of data packed in an int, first byte highest (type 24; pixels). */              \
    X(Arr<int32_t>, dataZoneX, nullptr, fieldReleased)                                                       \
    X(Arr<int32_t>, dataZoneY, nullptr, fieldReleased)                                                       \
    X(Arr<int32_t>, dataZoneWidth, nullptr, fieldReleased)                                                   \
    X(Arr<int32_t>, dataZoneHeight, nullptr, fieldReleased)                                                  \
    X(Arr<int32_t>, dataZoneValues, nullptr, fieldReleased)                                                  \
    X(int32_t, dataZoneCount, 0, fieldReleased)                                                              \
    /* Script regions (type 20; pixels) with their scripts, and the region whose script runs (-1). */        \
    X(Arr<int32_t>, regionX, nullptr, fieldReleased)                                                         \
    X(Arr<int32_t>, regionY, nullptr, fieldReleased)                                                         \
    X(Arr<int32_t>, regionWidth, nullptr, fieldReleased)                                                     \
    X(Arr<int32_t>, regionHeight, nullptr, fieldReleased)                                                    \
    X(Arr<Ref<j2me::c>>, regionScripts, nullptr, fieldReleased)                                              \
    X(int32_t, regionCount, 0, fieldReleased)                                                                \
    X(int32_t, runningRegion, -1, fieldReleased)                                                             \
    /* Camera limits (type 4): position in pixels, kind 0..3 and length in cells. */                         \
    X(Arr<int32_t>, limitX, nullptr, fieldReleased)                                                          \
    X(Arr<int32_t>, limitY, nullptr, fieldReleased)                                                          \
    X(Arr<int32_t>, limitKind, nullptr, fieldReleased)                                                       \
    X(Arr<int32_t>, limitLength, nullptr, fieldReleased)                                                     \
    X(int32_t, limitCount, 0, fieldReleased)                                                                 \
    /* The player's start (type 17): position and whether it faces left. */                                  \
    X(int32_t, startX, 0, fieldKept)                                                                         \
    X(int32_t, startY, 0, fieldKept)                                                                         \
    X(bool, startMirrored, false, fieldKept)                                                                 \
    /* Sprite sets: the decoration sets by decoration type (loaded on first use, kept for the game), */      \
    /* the actor kinds' sets and mesh overlays (the level's present kinds), the data resource of kind */     \
    /* 2, the further set loaded with the actors and its overlay, the player's set and overlay, and the */   \
    /* HUD set. */                                                                                           \
    X(Arr<Ref<j2me::d>>, decorationSets, newArray<Ref<j2me::d>>(format::level::objectTypes), fieldKept)      \
    X(Arr<Ref<j2me::d>>, kindSets, newArray<Ref<j2me::d>>(format::level::kindCount), fieldElementsReleased)  \
    X(Arr<Ref<j2me::m>>, kindMeshes, newArray<Ref<j2me::m>>(format::level::kindCount),                       \
      fieldElementsReleased)                                                                                 \
    X(Arr<int8_t>, kindData, nullptr, fieldReleased)                                                         \
    X(Ref<j2me::d>, extraSet, nullptr, fieldReleased | fieldDeep)                                            \
    X(Ref<j2me::m>, extraMesh, nullptr, fieldReleased | fieldDeep)                                           \
    X(Ref<j2me::d>, playerSet, nullptr, fieldDeep)                                                           \
    X(Ref<j2me::m>, playerMesh, nullptr, fieldDeep)                                                          \
    X(Ref<j2me::d>, hudSet, nullptr, fieldDeep)                                                              \
    /* The level objects' image set and its banks (by resource id - 4096), the tileset images by image */    \
    /* slot (shared by the level's layers), and whether the layer being built is the last. */                \
    X(Arr<Ref<j2me::j>>, propImages, nullptr, fieldKept)                                                     \
    X(Arr<Ref<j2me::g>>, propBanks, nullptr, fieldKept)                                                      \
    X(Arr<Ref<Image>>, tilesetSlots, newArray<Ref<Image>>(256), fieldElementsReleased)                       \
    X(bool, loadingLastLayer, false, fieldKept)                                                              \
    X(int32_t, levelEntryOffset, 0, fieldKept) /* where the level's layer ids start in the directory */
    // ---- end of the level world ------------------------------------------------------------

    // ---- The player and the veyralust mode (n_player.cpp) -----------------------------------
#define VP_N_PLAYER_STATICS(X)                                                                               \
    /* The play tick calls G() (the veyralust phases, step 2) and F() (the player's control and */           \
    /* movement, step 5); loading step 15 calls I() to put the player at the level's start. */               \
    X(Ref<j2me::a>, player, nullptr, fieldDeep)                                                              \
    X(int32_t, baseState, format::player::standing, fieldKept) /* 0, or 1 in the veyralust mode */           \
    X(int32_t, runningState, format::player::running,                                                        \
      fieldKept) /* 4, 5 in the veyralust mode, 100 while it ends */                                         \
    X(int32_t, queuedState, format::player::standing,                                                        \
      fieldKept)                              /* the attack that follows when the current one ends */        \
    X(int32_t, idleTimer, 0, fieldKept)       /* ms of standing left before the player gets bored */         \
    X(bool, animationEnded, false, fieldKept) /* the player's last advance reported its animation's end */   \
    X(int32_t, comboCounter, 0, fieldKept)                                                                   \
    X(int32_t, comboShown, 0, fieldKept) /* the count the combo display shows */                             \
    X(int32_t, comboTime, 0, fieldKept)  /* ms left of the combo display */                                  \
    X(int32_t, shakeTime, 0, fieldKept)  /* ms left of the screen shake */                                   \
    X(int32_t, pushPause, 0, fieldKept)  /* ms before a held block can be pushed again */                    \
    X(Ref<j2me::a>, heldBlock, nullptr, fieldDeep)                                                           \
    X(int32_t, checkpointX, 0, fieldKept) /* where the player is restored after a lost life */               \
    X(int32_t, checkpointY, 0, fieldKept)                                                                    \
    X(bool, checkpointMirrored, false, fieldKept)                                                            \
    X(bool, worldFrozen, false, fieldKept) /* a finishing move holds the world still */                      \
    X(Ref<j2me::a>, partner, nullptr, fieldDeep)                                                             \
    X(int32_t, veyralustMeter, 0, fieldKept)                                                                 \
    X(int32_t, veyralustPhase, 0, fieldKept)                                                                 \
    X(int32_t, veyralustTime, 0, fieldKept) /* ms left of phases 1 to 4 */                                   \
    X(int32_t, drainTime, 0, fieldKept)     /* ms gathered towards the meter's next point in phases 5, 6 */  \
    X(Ref<j2me::o>, veyralustBanner, nullptr, fieldDeep)                                                     \
    X(int32_t, bannerSlideX, 0, fieldKept) /* the banner picture's x in phases 1 to 3 */                     \
    X(int32_t, flashBlinks, 0,                                                                               \
      fieldReleased) /* the screen flash: blinks left, colour and this tick's toggle */                      \
    X(int32_t, flashColour, 0, fieldKept)                                                                    \
    X(bool, flashToggle, false, fieldReleased)                                                               \
    X(Arr<int32_t>, frameParts, nullptr, fieldKept) /* the parts of the frame read last, 4 ints a part */    \
    X(int32_t, framePartCount, 0, fieldKept)                                                                 \
    X(bool, queuedTurn, false, fieldKept) /* the queued attack starts turned round */                        \
    X(int32_t, ledgeX, 0, fieldKept)      /* the wall face and top of the ledge the player holds */          \
    X(int32_t, ledgeY, 0, fieldKept)                                                                         \
    X(int32_t, ignoredLedgeY, -1, fieldKept) /* a ledge just let go of is not grabbed again in that fall */  \
    X(int32_t, fallTime, 0, fieldKept)       /* ms of the current fall */                                    \
    X(bool, awaitingRetry, false, fieldKept) /* the level was lost; play resuming restores the player */     \
    X(int32_t, recoverTime, 0, fieldKept)    /* ms left of the crouch after a hard landing */                \
    X(int32_t, pushTargetX, 0, fieldKept)    /* where the pushed or pulled block comes to stand */
    // ---- end of the player ------------------------------------------------------------------

    // ---- Scripts, cut-scenes, dialog, arena lock, flash and effects (n_script.cpp) ----------
#define VP_N_SCRIPT_STATICS(X)                                                                               \
    /* The play tick v() runs them in its order; the play paint draws from these fields. */                  \
    X(Ref<j2me::c>, currentScript, nullptr,                                                                  \
      fieldReleased | fieldDeep)                /* the script running or waiting; none between */            \
    X(bool, scriptResume, false, fieldReleased) /* the current script runs again this tick */                \
    X(int32_t, scriptWait, -1, fieldReleased)   /* ms left of a script's wait; -1 when idle */               \
    /* Cut-scene bars: barPhase 0 idle, 1 opening, 2 typing, 3 waiting for a key, 4 closing. The bars' */    \
    /* heights move towards their targets in phases 1 and 4. The top bar is drawn at (0, 0, W, topBar), */   \
    /* the bottom one at (0, H - bottomBar - 32, W, bottomBar). */                                           \
    X(int32_t, barPhase, 0, fieldReleased)                                                                   \
    X(int32_t, topBar, 0, fieldReleased)                                                                     \
    X(int32_t, bottomBar, 0, fieldReleased)                                                                  \
    X(int32_t, topBarTarget, 0, fieldReleased)                                                               \
    X(int32_t, bottomBarTarget, 0, fieldReleased)                                                            \
    /* Dialog (phases 2 and 3): the text box holds the laid-out text (body font); the page shows */          \
    /* dialogLines lines from dialogFirstLine on. In phase 2 the last of them is the line being typed */     \
    /* and shows its first dialogTyped characters (of dialogLineLength); in phase 3 all are whole. The */    \
    /* text continues past the page when dialogFirstLine + 5 < the box's line count. */                      \
    X(Ref<j2me::t>, dialogBox, nullptr, fieldReleased | fieldDeep)                                           \
    X(int32_t, dialogSpeaker, -1, fieldReleased) /* the speaker's portrait; below 0 none */                  \
    X(int32_t, dialogFirstLine, 0, fieldReleased)                                                            \
    X(int32_t, dialogTyped, 0, fieldReleased)                                                                \
    X(int32_t, dialogLineLength, 0, fieldReleased)                                                           \
    X(int32_t, dialogLines, 0, fieldReleased)                                                                \
    X(int32_t, dialogTime, 0, fieldReleased) /* ms gathered towards the next character */                    \
    /* Arena lock: the camera bounds saved when it locked, the locked bounds, the enemies to defeat */       \
    /* (total) and still standing (remaining); the paint shows total - remaining "/" total while */          \
    /* arenaLocked && arenaCounterShown. In the arena level the score and its text. */                       \
    X(int32_t, savedMinX, 0, fieldKept)                                                                      \
    X(int32_t, savedMinY, 0, fieldKept)                                                                      \
    X(int32_t, savedMaxX, 0, fieldKept)                                                                      \
    X(int32_t, savedMaxY, 0, fieldKept)                                                                      \
    X(int32_t, arenaMinX, 0, fieldKept)                                                                      \
    X(int32_t, arenaMinY, 0, fieldKept)                                                                      \
    X(int32_t, arenaMaxX, 0, fieldKept)                                                                      \
    X(int32_t, arenaMaxY, 0, fieldKept)                                                                      \
    X(int32_t, arenaTotal, 0, fieldReleased)                                                                 \
    X(int32_t, arenaRemaining, 0, fieldReleased)                                                             \
    X(bool, arenaLocked, false, fieldReleased)                                                               \
    X(bool, arenaCounterShown, false, fieldReleased)                                                         \
    X(int32_t, arenaScore, 0, fieldKept)                                                                     \
    X(Ref<String>, arenaScoreText, nullptr, fieldKept)                                                       \
    /* This tick's screen shake offsets (0 when still): the play paint adds them to the world's */           \
    /* translation. The flash is flashBlinks, flashColour, flashToggle above. */                             \
    X(int32_t, shakeX, 0, fieldReleased)                                                                     \
    X(int32_t, shakeY, 0, fieldReleased)                                                                     \
    /* The effects: four slots, the first effectCount active, each drawn at its own position. */             \
    /* effectsSet is the effects sprite set (images 7169, bank 7168), loaded in loading step 28. */          \
    X(Arr<Ref<j2me::o>>, effects, newArray<Ref<j2me::o>>(format::effects::slotCount), fieldElementsReleased) \
    X(int32_t, effectCount, 0, fieldReleased)                                                                \
    X(Ref<j2me::d>, effectsSet, nullptr, fieldDeep)                                                          \
    X(bool, musicHeld, false,                                                                                \
      fieldReleased)                        /* a script stopped the music: returning to play keeps it off */ \
    X(bool, newHighScore, false, fieldKept) /* the arena's last score beat the high score */
    // Carries out one script instruction (class c reads it and decides whether the run waits).
    void runInstruction(int32_t opcode, const int32_t* operands);
    // Toggles the last door with this id: closed (0) starts opening (2), open (1) starts closing
    // (3); a door moving already is left alone. Scripts and switches use it.
    void toggleDoor(int32_t id);
    // Starts an effect of the effects set's `animation` at (x, y) in the next free slot (none when
    // all four run); removes the effect in `slot`, the last active one taking its place.
    void spawnEffect(int32_t animation, int32_t x, int32_t y);
    static void removeEffect(int32_t slot);
    // Question 51 answered yes: play goes on from the checkpoint (see n_script.cpp).
    void retryFromCheckpoint();
    // ---- end of the scripts -----------------------------------------------------------------

    // ---- Level objects and the HUD sprites (n_objects.cpp, n_paint.cpp) ---------------------
#define VP_N_OBJECT_STATICS(X)                                                                               \
    /* The HUD sprites by their animation number in the HUD bank (2048), made in loading step 10; the */     \
    /* finishing prompt of bank 2049. The meter's tip marker keeps in its x where the next paint shows */    \
    /* it. */                                                                                                \
    X(Arr<Ref<j2me::o>>, hudSprites, nullptr, fieldKept)                                                     \
    X(Ref<j2me::o>, promptSprite, nullptr, fieldDeep)                                                        \
    /* Projectiles: actors carried by their animations' motion; each hurts the player once by its */         \
    /* damage and is gone when its animation ends or it meets a wall. */                                     \
    X(Arr<Ref<j2me::a>>, projectiles, nullptr, fieldReleased)                                                \
    X(int32_t, projectileCount, 0, fieldReleased)
    // Adds a projectile (a level's hazards or enemies launch them); none when 16 fly already.
    static void launchProjectile(Ref<j2me::g> bank, int32_t animation, int32_t x, int32_t y, bool mirrored,
                                 int32_t damage);
    // ---- end of the level objects -----------------------------------------------------------

    // ---- Hits, finishing moves, hit effects and energy pickups (n_hits.cpp) -----------------
#define VP_N_HIT_STATICS(X)                                                                                  \
    /* The game's random generator (defences, finishing prompts, pickups and the behaviour tables' */        \
    /* random choices draw from it). */                                                                      \
    X(Ref<Random>, random, make<Random>(), fieldKept)                                                        \
    /* Hit effects: actors of the effects set's bank, the first hitEffectCount in use; the list starts */    \
    /* with room for 32 at a level's start and doubles whenever it is full. */                               \
    X(Arr<Ref<j2me::a>>, hitEffects, nullptr, fieldReleased)                                                 \
    X(int32_t, hitEffectCount, 0, fieldReleased)                                                             \
    X(Arr<int32_t>, pickupX, nullptr, fieldReleased)                                                         \
    X(Arr<int32_t>, pickupY, nullptr, fieldReleased)                                                         \
    X(Arr<int32_t>, pickupVX, nullptr, fieldReleased)                                                        \
    X(Arr<int32_t>, pickupVY, nullptr, fieldReleased)                                                        \
    X(Arr<int32_t>, pickupType, nullptr, fieldReleased)                                                      \
    X(Arr<int32_t>, pickupCounter, nullptr, fieldReleased)                                                   \
    X(Arr<int32_t>, pickupState, nullptr, fieldReleased)                                                     \
    X(Arr<int32_t>, pickupValue, nullptr, fieldReleased)                                                     \
    X(int32_t, pickupCount, 0, fieldReleased)                                                                \
    /* The splatter palette read at start-up (green with "GreenVeyra", else red); the effects set takes */   \
    /* its colours. */                                                                                       \
    X(Arr<int8_t>, splatterPalette, nullptr, fieldKept)                                                      \
    /* The finishing move: its prompts (0 up, 1 down, 2 left, 3 right, 4 fire), the prompt to meet, the */   \
    /* outcome flags and where the player and the partner stood before it. */                                \
    X(Arr<int8_t>, prompts, nullptr, fieldReleased)                                                          \
    X(int32_t, promptIndex, 0, fieldReleased)                                                                \
    X(bool, finishSucceeded, false, fieldReleased)                                                           \
    X(bool, finishFailed, false, fieldReleased)                                                              \
    X(int32_t, savedPlayerX, 0, fieldReleased)                                                               \
    X(int32_t, savedPlayerY, 0, fieldReleased)                                                               \
    X(int32_t, savedPartnerX, 0, fieldReleased)                                                              \
    X(int32_t, savedPartnerY, 0, fieldReleased)
    static int32_t nextRandom();
    // Energy pickups, at most 19: four positions a pickup (entry 0 the current one, then the
    // older ones), velocities in 1/256 pixel, type, touch counter (ms), state and value.
    static constexpr int32_t maxPickups = 19;
    // The partner's animation is run on to its end when the player's finishing pose ends; an
    // animation that repeats would never end, so the run stops after this many advances.
    static constexpr int32_t partnerRunLimit = 1500;
    // The enemy update's exchanges of hits (each checks its own conditions): the player's hit,
    // true when it reached the enemy (landed or defended; the rest of the enemy's tick is then
    // skipped); the enemy's hit on the player; and the finishing move's trigger.
    bool playerHitsEnemy(Ref<j2me::a> enemy);
    void enemyHitsPlayer(Ref<j2me::a> enemy);
    void tryFinishingMove(Ref<j2me::a> enemy);
    // The enemy's behaviour state; -1 without a behaviour machine.
    static int32_t behaviourStateOf(const j2me::a& enemy);
    // The effects set's bank, which every hit effect uses (null before it is loaded).
    static Ref<j2me::g> hitEffectsBank();
    // ---- end of the hits ---------------------------------------------------------------------

    // Every static of the class, by concern, in digest order.
#define VP_N_STATICS(X)                                                                                      \
    VP_N_SCREEN_STATICS(X)                                                                                   \
    VP_N_LEVEL_STATICS(X)                                                                                    \
    VP_N_PLAYER_STATICS(X)                                                                                   \
    VP_N_SCRIPT_STATICS(X)                                                                                   \
    VP_N_OBJECT_STATICS(X)                                                                                   \
    VP_N_HIT_STATICS(X)
    VP_DECLARE_STATICS(n, VP_N_STATICS)

#define VP_N_FIELDS(X)                                                                                       \
    /* Instance fields: the layer being built while a level stream is decoded. */                            \
    X(Arr<int32_t>, layerScratch, nullptr)                                                                   \
    X(Arr<Arr<int8_t>>, behaviourTable0, nullptr)                                                            \
    X(Arr<Arr<int8_t>>, behaviourTable1, nullptr)                                                            \
    X(Arr<Arr<int8_t>>, behaviourTable2, nullptr)                                                            \
    X(Arr<Arr<int8_t>>, behaviourTable3, nullptr)                                                            \
    X(Arr<Arr<int8_t>>, behaviourTable4, nullptr)                                                            \
    X(Arr<Arr<int8_t>>, behaviourTable5, nullptr)                                                            \
    X(Arr<Arr<int8_t>>, behaviourTable6, nullptr)                                                            \
    X(Ref<Image>, layerImage, nullptr)                                                                       \
    X(int32_t, layerColumns, 0)                                                                              \
    X(int32_t, layerRows, 0)                                                                                 \
    X(int32_t, layerPixelWidth, 0)                                                                           \
    X(int32_t, layerPixelHeight, 0)                                                                          \
    X(Arr<int16_t>, layerTiles, nullptr)                                                                     \
    X(Ref<j2me::d>, decorationSet, nullptr)                                                                  \
    X(Arr<int16_t>, decorationAnimations, nullptr)                                                           \
    X(Arr<int16_t>, decorationX, nullptr)                                                                    \
    X(Arr<int16_t>, decorationY, nullptr)                                                                    \
    X(Arr<int8_t>, decorationDepths, nullptr)                                                                \
    X(int32_t, decorationCount, 0)
    VP_DECLARE_FIELDS(::j2me::s, VP_N_FIELDS)

private:
    void readManifest(Ref<MIDlet> m);
    static void placeMenu();
    void runFade();
    bool pressed(int8_t slot);
    bool held(int8_t slot);
    bool released(int8_t slot);
    static bool goingBack();
    void setUpScreen(int32_t state, int32_t argument);
    static void setSoftLabels(int32_t left, int32_t right);
    void stopSound();
    static Arr<int32_t> readMenuTable();
    void loadSounds();
    static Ref<j2me::o> makeSprite(Ref<j2me::g> bank, int32_t animation);
    void loadIntoQuestion(int32_t text, int32_t yes, int32_t no);
    static bool selectable(int32_t item);
    void moveCursor(bool forward);
    void advanceMenuSprites();
    void runMenuAction(int32_t item);
    void chooseLanguage(int32_t item);
    void scrollText(int32_t delta);
    static int32_t textAreaHeight();
    bool paintScreen(Ref<Graphics> g);
    static void clearScreen(Ref<Graphics> g);
    void paintSplash(Ref<Graphics> g);
    void paintMenuBackground(Ref<Graphics> g);
    void paintPlay(Ref<Graphics> g);
    void paintTextScreen(Ref<Graphics> g);
    void paintResults(Ref<Graphics> g);
    void paintPortrait(Ref<Graphics> g);
    // The level world (n_level.cpp).
    void placeDecoration(int32_t type, int32_t x, int32_t y);
    void placeEnemy(int32_t x, int32_t y);
    Arr<int8_t> readScript();
    void placeDoor(int32_t column, int32_t row);
    void placeSwitch(int32_t x, int32_t y);
    void placeFlagLines(int32_t column, int32_t row);
    void placeBlock(int32_t column, int32_t row);
    void placeRegion(int32_t x, int32_t y);
    void placeFourthListActor(int32_t x, int32_t y);
    void addDecorations(j2me::v& renderer);
    void openLevelEntry();
    static int32_t layerResource(int32_t layer);
    void loadPropBanks();
    void loadHud();
    Ref<j2me::d> loadSpriteSet(int32_t images, int32_t palette, int32_t bank);
    static Ref<j2me::m> meshOf(Ref<j2me::d> set, j2me::m::Markers markers);
    void loadKind(int32_t kind);
    void loadBehaviourTables();
    void giveEnemiesTheirSprites();
    void cameraTarget(int32_t& x, int32_t& y);
    // Puts the camera on its target at once (the level's start).
    void snapCamera();
    void paintLayers(Ref<Graphics> g);
    void paintActorList(Ref<Graphics> g, const Arr<Ref<j2me::a>>& list, int32_t count);
    void paintEnemy(Ref<Graphics> g, Ref<j2me::a> enemy);
    static int32_t trailColour();
    void fitLayerViews();

    // ---- The player's control (n_player.cpp) ------------------------------------------------
public:
    // Whether the player can take damage now (also a condition of the finishing moves).
    static bool playerCanBeHurt();
    // Whether nothing can damage the player now (cheat, invulnerability, a finishing move).
    static bool playerShielded();

private:
    void restoreAtCheckpoint();
    void controlPlayer(j2me::a& p);
    void controlStanding(j2me::a& p);
    void controlRunning(j2me::a& p);
    void controlAir(j2me::a& p);
    void controlLedge(j2me::a& p);
    void controlCeiling(j2me::a& p);
    void finishAnimation(j2me::a& p);
    void turnRound(j2me::a& p);
    bool tryJump(j2me::a& p);
    void dropFromLedge(j2me::a& p);
    void climbOntoLedge(j2me::a& p);
    bool grabLedge(j2me::a& p);
    void hangFromCeiling(j2me::a& p, int32_t cellTop);
    bool startPush(j2me::a& p, int32_t direction);
    void keepBlockAlong(j2me::a& p);
    bool roomAboveLedge(j2me::a& p);
    void finishPush(j2me::a& p);
    void grabBlockAhead(j2me::a& p);
    void landPlayer(j2me::a& p);
    void fallOffGround(j2me::a& p);
    void startVeyralustMode();
    void endVeyralustMode();
    void advanceVeyralustPhase();
    // ---- end of the player's control ---------------------------------------------------------

    // ---- Scripts and the play tick's steps (n_script.cpp) -----------------------------------
    void runScripts();
    void runCurrentScript();
    void removeRegion(int32_t index);
    void countDownWait();
    void runBars();
    bool moveBars();
    void typeDialog();
    void waitForPage();
    void startPage();
    void applyCutsceneInput();
    void releaseArenaWhenCleared();
    void advanceShake();
    void advanceFlash();
    void advanceEffects();
    void loadEffects();
    void showUpgradedPlayer();
    void layOutResults();
    // Play tick steps of the other parts: the level objects (step 4), the blocks (step 8) and
    // the HUD sprites (steps 7 and 11) live with the level objects; the enemies (step 6) and the
    // hit effects and energy pickups (step 11) with the enemies.
    void tickLevelObjects();
    void tickBlocks();
    void advanceHudSprites();     // step 7: the three HUD sprites
    void advanceOverlaySprites(); // step 11: the remaining HUD sprites (H()V steps the banner)
    void tickEnemies();
    void tickHitEffectsAndPickups();
    // ---- end of the scripts' helpers ---------------------------------------------------------

    // ---- The level objects' and the play paint's helpers (n_objects.cpp, n_paint.cpp) -------
    void makeHudSprites();
    void tickDoors();
    void tickSwitches();
    void tickBreakables();
    void tickPickupZones();
    void tickLanterns();
    void tickProjectiles();
    void tickAmbientActors();
    void tickTraps();
    bool playerStrikes(int32_t left, int32_t top, int32_t width, int32_t height);
    void paintWorldActors(Ref<Graphics> g);
    void paintFinishingMarks(Ref<Graphics> g, j2me::a& enemy);
    void paintEnemyOverlay(Ref<Graphics> g, j2me::a& enemy);
    void paintVeyralustCovers(Ref<Graphics> g);
    void paintFront(Ref<Graphics> g);
    void paintPickups(Ref<Graphics> g);
    void paintEffects(Ref<Graphics> g);
    void paintOverlay(Ref<Graphics> g);
    void paintIndicator(Ref<Graphics> g);
    void paintCounters(Ref<Graphics> g);
    void paintBanner(Ref<Graphics> g);
    void paintTopStrip(Ref<Graphics> g);
    void paintMeter(Ref<Graphics> g);
    void paintBars(Ref<Graphics> g);
    void paintDialog(Ref<Graphics> g);
    void paintBottomStrip(Ref<Graphics> g);
    void paintHealth(Ref<Graphics> g);
    // ---- end of the level objects' helpers ---------------------------------------------------
    // ---- Hits and finishing moves (n_hits.cpp) -----------------------------------------------
    bool defends(Ref<j2me::a> enemy, int32_t hitX, int32_t hitY);
    void landPlayerHit(Ref<j2me::a> enemy, int32_t hitX, int32_t hitY);
    bool finishingAllowed(const j2me::a& enemy);
    void startFinishingMove(Ref<j2me::a> enemy);
    void drawPrompts(int32_t count);
    void readFinishingPrompts();
    bool endFinishingPose(j2me::a& p);
    void endFinishingFollowUp(j2me::a& p);
    void runPartnerToItsEnd();
    void advanceHitEffects();
    // ---- end of the hits' helpers ------------------------------------------------------------
    // ---- Enemies (n_enemy.cpp) -----------------------------------------------------------------
    Arr<Arr<int8_t>> behaviourTableOf(int32_t kind);
    static Ref<j2me::u> machineOf(j2me::a& enemy);
    static void facePlayer(j2me::a& enemy);
    void enterKindAnimation(Ref<j2me::a> enemy, int32_t kind4, int32_t kind3, int32_t kind6, int32_t kind10);
    void enterHurt(Ref<j2me::a> enemy);
    void enterKnockedOut(Ref<j2me::a> enemy);
    void enterFinishingOutcome(Ref<j2me::a> enemy);
    void bossOutcome(Ref<j2me::a> enemy, bool escaped, bool nextPhase);
    void enterEdgeCheck(Ref<j2me::a> enemy);
    void die(Ref<j2me::a> enemy);
    void updateEnemy(Ref<j2me::a> enemy);
    bool stillInPlay(Ref<j2me::a> enemy);
    void waitToRespawn(Ref<j2me::a> enemy);
    void chainAnimations(Ref<j2me::a> enemy);
    void moveEnemy(Ref<j2me::a> enemy);
    void landEnemy(Ref<j2me::a> enemy, int32_t x, int32_t y);
    static bool inHazard(const j2me::a& enemy);
    bool exchangeHits(Ref<j2me::a> enemy, bool openToHits);
    void raiseEvents(Ref<j2me::a> enemy, bool ended);
    void raiseTimerEvents(j2me::a& enemy);
    void stepMachine(Ref<j2me::a> enemy);
    void shakeWithBoss(Ref<j2me::a> enemy);
    // ---- end of the enemies' helpers ---------------------------------------------------------
};

} // namespace j2me

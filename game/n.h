#pragma once
// The game canvas: the screen state machine (splash screens, language choice, menus, loading,
// play, pause, text screens, questions), the per-tick input flags, the saved progress record, the
// layout metrics for the logical width, and the hooks the desktop edition added. Almost all of
// the game's state lives in this class's statics, as in the phone game.
//
// Inside this class the single-letter member functions hide the game's single-letter class
// names, so the class itself and the other game classes are always named with `j2me::`.

#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/e.h"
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

    static void digestStatics(DigestContext& d);
    static void digestStaticObjects(DigestContext& d);
    static void clinit();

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

    // Screen state and its timers.
    static inline int32_t screen;
    static inline int32_t loadStep;
    static inline int32_t loadTarget;
    static inline int32_t screenTimer;
    static inline int32_t question;
    static inline int32_t yesTarget;
    static inline int32_t noTarget;
    static inline int32_t loadingText;
    static inline int32_t storyText;
    static inline int32_t leftSoftLabel;
    static inline int32_t rightSoftLabel;
    static inline int32_t fadeTime;
    static inline int32_t fadeAlpha;
    static inline bool fadingIn;
    static inline bool fadingOut;

    // Progress.
    static inline int32_t level;
    static inline int32_t unlockedLevel;
    static inline int32_t comboLength;
    static inline int32_t attackPower;
    static inline Static<Arr<bool>> progressFlags;
    static inline int32_t highScore;
    static inline int32_t languageItem;
    static inline bool needLanguage;
    static inline bool soundOn;
    static inline Static<Arr<bool>> cheatFlags;

    // Menus.
    static inline Static<Arr<int32_t>> menuTable;
    static inline int32_t menuCursor;
    static inline Static<Arr<int32_t>> menuStack;
    static inline int32_t menuDepth;

    // Tick length and layout metrics.
    static inline int32_t dt;
    static inline int32_t dtWorld;
    static inline int32_t W;  // the screen width
    static inline int32_t H_; // the screen height H (the name H is also a method's)
    static inline int32_t halfW;
    static inline int32_t halfH;
    static inline int32_t thirdW;
    static inline int32_t thirdH;
    static inline int32_t doubleW;
    static inline int32_t hMinus68;
    static inline int32_t hMinus58;
    static inline int32_t wMinus20;
    static inline int32_t wMinus62;
    static inline int32_t playHeight;
    static inline int32_t playThird;
    static inline int32_t tripleHMinus162;
    static inline int32_t twoThirdsW;
    static inline int32_t halfHPlus25;
    static inline int32_t quarterH;
    static inline int32_t halfHPlusEighth;
    static inline int32_t bannerX;
    static inline int32_t menuX;
    static inline int32_t menuY;
    static inline int32_t menuWidth;

    // Manifest attributes.
    static inline bool greenVeyra;
    static inline int32_t canvasVariance;
    static inline bool ignoreNotify;
    static inline bool softkeyReverse;
    static inline int32_t localeLanguage;
    static inline int32_t backKeyCode;

    // Input flags of this tick.
    static inline bool upPressed;
    static inline bool downPressed;
    static inline bool leftPressed;
    static inline bool rightPressed;
    static inline bool firePressed;
    static inline bool upHeld;
    static inline bool downHeld;
    static inline bool leftHeld;
    static inline bool rightHeld;
    static inline bool fireHeld;
    static inline bool leftReleased;
    static inline bool rightReleased;
    static inline bool leftSoftPressed;
    static inline bool rightSoftPressed;
    static inline bool backPressed;
    static inline bool confirmPressed;

    // Music, saving, screens' own state.
    static inline int32_t musicTrack;
    static inline int32_t levelTrack;
    static inline bool saveFailed;
    static inline bool portrait;
    static inline int32_t lastWidth;
    static inline int32_t lastHeight;
    static inline int32_t introTime;

    // Resources loaded at start.
    static inline Static<Arr<Ref<j2me::j>>> headingFont;
    static inline Static<Arr<Ref<j2me::j>>> bodyFont;
    static inline Static<Arr<int8_t>> levelDirectory;
    static inline Static<Ref<j2me::d>> splashSet;
    static inline Static<Ref<j2me::d>> arrowSet;
    static inline Static<Ref<j2me::g>> titleBank;
    static inline Static<Ref<j2me::o>> titleAnimation;
    static inline Static<Ref<j2me::o>> leftArrow;
    static inline Static<Ref<j2me::o>> rightArrow;
    static inline Static<Ref<Image>> brandImage;
    static inline Static<Ref<Image>> dualImage;
    static inline Static<Ref<j2me::t>> textBox;

    // ---- The level world: the loaded level's layers, camera and objects ----------------------
    // Layers and cell size (the last layer loaded sets the cell size the grid and the camera use).
    static inline int32_t layerCount;
    static inline int32_t layerIndex;
    static inline int32_t collisionLayer;
    static inline int32_t tileWidth;
    static inline int32_t tileHeight;
    static inline Static<Arr<bool>> kindsPresent;
    static inline Static<Arr<Ref<j2me::i>>> layers;
    static inline Static<Ref<j2me::i>> mainLayer;
    // The camera, whether it follows its focus (scripts can hold it still), the cut-scene flag and
    // the cut-scene's second actor, whose midpoint with the player the camera then follows.
    static inline Static<Ref<j2me::e>> camera;
    static inline bool cameraFollow;
    static inline bool cutscene;
    static inline Static<Ref<j2me::a>> cutsceneFocus;
    // Actor lists, each with its fill count: the scripted actors (enemies, type 2, active ones
    // first), the ambient actors (0), the second (5), third (22) and fourth (23) lists, the doors
    // (8), the switches (11) and the blocks (18).
    static inline Static<Arr<Ref<j2me::a>>> scriptedActors;
    static inline int32_t scriptedCount;
    static inline Static<Arr<Ref<j2me::a>>> ambientActors;
    static inline int32_t ambientCount;
    static inline Static<Arr<Ref<j2me::a>>> secondActors;
    static inline int32_t secondCount;
    static inline Static<Arr<Ref<j2me::a>>> thirdActors;
    static inline int32_t thirdCount;
    static inline Static<Arr<Ref<j2me::a>>> fourthActors;
    static inline int32_t fourthCount;
    static inline Static<Arr<Ref<j2me::a>>> doors;
    static inline int32_t doorCount;
    static inline Static<Arr<Ref<j2me::a>>> switches;
    static inline int32_t switchCount;
    static inline Static<Arr<Ref<j2me::a>>> blocks;
    static inline int32_t blockCount;
    // Rectangular zones (type 16; pixels) with their flag bit.
    static inline Static<Arr<int32_t>> zoneX;
    static inline Static<Arr<int32_t>> zoneY;
    static inline Static<Arr<int32_t>> zoneWidth;
    static inline Static<Arr<int32_t>> zoneHeight;
    static inline Static<Arr<bool>> zoneFlags;
    static inline int32_t zoneCount;
    // Zones with four bytes of data packed in an int, first byte highest (type 24; pixels).
    static inline Static<Arr<int32_t>> dataZoneX;
    static inline Static<Arr<int32_t>> dataZoneY;
    static inline Static<Arr<int32_t>> dataZoneWidth;
    static inline Static<Arr<int32_t>> dataZoneHeight;
    static inline Static<Arr<int32_t>> dataZoneValues;
    static inline int32_t dataZoneCount;
    // Script regions (type 20; pixels) with their scripts, and the region whose script runs (-1).
    static inline Static<Arr<int32_t>> regionX;
    static inline Static<Arr<int32_t>> regionY;
    static inline Static<Arr<int32_t>> regionWidth;
    static inline Static<Arr<int32_t>> regionHeight;
    static inline Static<Arr<Ref<j2me::c>>> regionScripts;
    static inline int32_t regionCount;
    static inline int32_t runningRegion;
    // Camera limits (type 4): position in pixels, kind 0..3 and length in cells.
    static inline Static<Arr<int32_t>> limitX;
    static inline Static<Arr<int32_t>> limitY;
    static inline Static<Arr<int32_t>> limitKind;
    static inline Static<Arr<int32_t>> limitLength;
    static inline int32_t limitCount;
    // The player's start (type 17): position and whether it faces left.
    static inline int32_t startX;
    static inline int32_t startY;
    static inline bool startMirrored;
    // Sprite sets: the decoration sets by decoration type (loaded on first use, kept for the game),
    // the actor kinds' sets and mesh overlays (the level's present kinds), the data resource of
    // kind 2, the further set loaded with the actors and its overlay, the player's set and overlay,
    // and the HUD set.
    static inline Static<Arr<Ref<j2me::d>>> decorationSets;
    static inline Static<Arr<Ref<j2me::d>>> kindSets;
    static inline Static<Arr<Ref<j2me::m>>> kindMeshes;
    static inline Static<Arr<int8_t>> kindData;
    static inline Static<Ref<j2me::d>> extraSet;
    static inline Static<Ref<j2me::m>> extraMesh;
    static inline Static<Ref<j2me::d>> playerSet;
    static inline Static<Ref<j2me::m>> playerMesh;
    static inline Static<Ref<j2me::d>> hudSet;
    // The level objects' image set and its banks (by resource id - 4096), the tileset images by
    // image slot (shared by the level's layers), and whether the layer being built is the last.
    static inline Static<Arr<Ref<j2me::j>>> propImages;
    static inline Static<Arr<Ref<j2me::g>>> propBanks;
    static inline Static<Arr<Ref<Image>>> tilesetSlots;
    static inline bool loadingLastLayer;
    static inline int32_t levelEntryOffset; // where the level's layer ids start in the directory
    static void clinitLevel();
    static void digestLevelStatics(DigestContext& d);
    static void digestLevelStaticObjects(DigestContext& d);
    // ---- end of the level world ------------------------------------------------------------

    // ---- The player and the veyralust mode (n_player.cpp) -----------------------------------
    // The play tick calls G() (the veyralust phases, step 2) and F() (the player's control and
    // movement, step 5); loading step 15 calls I() to put the player at the level's start.
    static inline Static<Ref<j2me::a>> player;
    static inline int32_t baseState;    // 0, or 1 in the veyralust mode
    static inline int32_t runningState; // 4, 5 in the veyralust mode, 100 while it ends
    static inline int32_t queuedState;  // the attack that follows when the current one ends
    static inline int32_t idleTimer;    // ms of standing left before the player gets bored
    static inline bool animationEnded;  // the player's last advance reported its animation's end
    static inline int32_t comboCounter;
    static inline int32_t comboShown; // the count the combo display shows
    static inline int32_t comboTime;  // ms left of the combo display
    static inline int32_t shakeTime;  // ms left of the screen shake
    static inline int32_t pushPause;  // ms before a held block can be pushed again
    static inline Static<Ref<j2me::a>> heldBlock;
    static inline int32_t checkpointX; // where the player is restored after a lost life
    static inline int32_t checkpointY;
    static inline bool checkpointMirrored;
    static inline bool worldFrozen; // a finishing move holds the world still
    static inline Static<Ref<j2me::a>> partner;
    static inline int32_t veyralustMeter;
    static inline int32_t veyralustPhase;
    static inline int32_t veyralustTime; // ms left of phases 1 to 4
    static inline int32_t drainTime;     // ms gathered towards the meter's next point in phases 5, 6
    static inline Static<Ref<j2me::o>> veyralustBanner;
    static inline int32_t bannerSlideX; // the banner picture's x in phases 1 to 3
    static inline int32_t flashBlinks;  // the screen flash: blinks left, colour and this tick's toggle
    static inline int32_t flashColour;
    static inline bool flashToggle;
    static inline Static<Arr<int32_t>> frameParts; // the parts of the frame read last, 4 ints a part
    static inline int32_t framePartCount;
    static inline bool queuedTurn; // the queued attack starts turned round
    static inline int32_t ledgeX;  // the wall face and top of the ledge the player holds
    static inline int32_t ledgeY;
    static inline int32_t ignoredLedgeY; // a ledge just let go of is not grabbed again in that fall
    static inline int32_t fallTime;      // ms of the current fall
    static inline bool awaitingRetry;    // the level was lost; play resuming restores the player
    static inline int32_t recoverTime;   // ms left of the crouch after a hard landing
    static inline int32_t pushTargetX;   // where the pushed or pulled block comes to stand
    // ---- end of the player ------------------------------------------------------------------

    // ---- Scripts, cut-scenes, dialog, arena lock, flash and effects (n_script.cpp) ----------
    // The play tick v() runs them in its order; the play paint draws from these fields.
    static inline Static<Ref<j2me::c>> currentScript; // the script running or waiting; none between
    static inline bool scriptResume;                  // the current script runs again this tick
    static inline int32_t scriptWait;                 // ms left of a script's wait; -1 when idle
    // Cut-scene bars: barPhase 0 idle, 1 opening, 2 typing, 3 waiting for a key, 4 closing. The
    // bars' heights move towards their targets in phases 1 and 4. The top bar is drawn at
    // (0, 0, W, topBar), the bottom one at (0, H - bottomBar - 32, W, bottomBar).
    static inline int32_t barPhase;
    static inline int32_t topBar;
    static inline int32_t bottomBar;
    static inline int32_t topBarTarget;
    static inline int32_t bottomBarTarget;
    // Dialog (phases 2 and 3): the text box holds the laid-out text (body font); the page shows
    // dialogLines lines from dialogFirstLine on. In phase 2 the last of them is the line being
    // typed and shows its first dialogTyped characters (of dialogLineLength); in phase 3 all are
    // whole. The text continues past the page when dialogFirstLine + 5 < the box's line count.
    static inline Static<Ref<j2me::t>> dialogBox;
    static inline int32_t dialogSpeaker; // the speaker's portrait; below 0 none
    static inline int32_t dialogFirstLine;
    static inline int32_t dialogTyped;
    static inline int32_t dialogLineLength;
    static inline int32_t dialogLines;
    static inline int32_t dialogTime; // ms gathered towards the next character
    // Arena lock: the camera bounds saved when it locked, the locked bounds, the enemies to defeat
    // (total) and still standing (remaining); the paint shows total - remaining "/" total while
    // arenaLocked && arenaCounterShown. In the arena level the score and its text.
    static inline int32_t savedMinX;
    static inline int32_t savedMinY;
    static inline int32_t savedMaxX;
    static inline int32_t savedMaxY;
    static inline int32_t arenaMinX;
    static inline int32_t arenaMinY;
    static inline int32_t arenaMaxX;
    static inline int32_t arenaMaxY;
    static inline int32_t arenaTotal;
    static inline int32_t arenaRemaining;
    static inline bool arenaLocked;
    static inline bool arenaCounterShown;
    static inline int32_t arenaScore;
    static inline Static<Ref<String>> arenaScoreText;
    // This tick's screen shake offsets (0 when still): the play paint adds them to the world's
    // translation. The flash is flashBlinks, flashColour, flashToggle above.
    static inline int32_t shakeX;
    static inline int32_t shakeY;
    // The effects: four slots, the first effectCount active, each drawn at its own position.
    // effectsSet is the effects sprite set (images 7169, bank 7168), loaded in loading step 28.
    static inline Static<Arr<Ref<j2me::o>>> effects;
    static inline int32_t effectCount;
    static inline Static<Ref<j2me::d>> effectsSet;
    static inline bool musicHeld;    // a script stopped the music: returning to play keeps it off
    static inline bool newHighScore; // the arena's last score beat the high score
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
    static void clinitScripts();
    static void clearScriptAndDialog();
    // Forgets the scripts, bars, dialog, arena lock, flash and effects of a level being released.
    static void releaseScripts();
    static void digestScriptStatics(DigestContext& d);
    static void digestScriptObjects(DigestContext& d);
    // ---- end of the scripts -----------------------------------------------------------------

    // ---- Level objects and the HUD sprites (n_objects.cpp, n_paint.cpp) ---------------------
    // The HUD sprites by their animation number in the HUD bank (2048), made in loading step 10;
    // the finishing prompt of bank 2049. The meter's tip marker keeps in its x where the next
    // paint shows it.
    static inline Static<Arr<Ref<j2me::o>>> hudSprites;
    static inline Static<Ref<j2me::o>> promptSprite;
    // Projectiles: actors carried by their animations' motion; each hurts the player once by its
    // damage and is gone when its animation ends or it meets a wall.
    static inline Static<Arr<Ref<j2me::a>>> projectiles;
    static inline int32_t projectileCount;
    // Adds a projectile (a level's hazards or enemies launch them); none when 16 fly already.
    static void launchProjectile(Ref<j2me::g> bank, int32_t animation, int32_t x, int32_t y, bool mirrored,
                                 int32_t damage);
    static void clinitObjects();
    static void releaseObjects();
    static void digestObjectStatics(DigestContext& d);
    static void digestObjectObjects(DigestContext& d);
    // ---- end of the level objects -----------------------------------------------------------

    // ---- Hits, finishing moves, hit effects and energy pickups (n_hits.cpp) -----------------
    // The game's random generator (defences, finishing prompts, pickups and the behaviour tables'
    // random choices draw from it).
    static inline Static<Ref<Random>> random;
    static int32_t nextRandom();
    // Hit effects: actors of the effects set's bank, the first hitEffectCount in use; the list
    // starts with room for 32 at a level's start and doubles whenever it is full.
    static inline Static<Arr<Ref<j2me::a>>> hitEffects;
    static inline int32_t hitEffectCount;
    // Energy pickups, at most 19: four positions a pickup (entry 0 the current one, then the
    // older ones), velocities in 1/256 pixel, type, touch counter (ms), state and value.
    static constexpr int32_t maxPickups = 19;
    static inline Static<Arr<int32_t>> pickupX;
    static inline Static<Arr<int32_t>> pickupY;
    static inline Static<Arr<int32_t>> pickupVX;
    static inline Static<Arr<int32_t>> pickupVY;
    static inline Static<Arr<int32_t>> pickupType;
    static inline Static<Arr<int32_t>> pickupCounter;
    static inline Static<Arr<int32_t>> pickupState;
    static inline Static<Arr<int32_t>> pickupValue;
    static inline int32_t pickupCount;
    // The splatter palette read at start-up (green with "GreenVeyra", else red); the effects set
    // takes its colours.
    static inline Static<Arr<int8_t>> splatterPalette;
    // The finishing move: its prompts (0 up, 1 down, 2 left, 3 right, 4 fire), the prompt to meet,
    // the outcome flags and where the player and the partner stood before it.
    static inline Static<Arr<int8_t>> prompts;
    static inline int32_t promptIndex;
    static inline bool finishSucceeded;
    static inline bool finishFailed;
    static inline int32_t savedPlayerX;
    static inline int32_t savedPlayerY;
    static inline int32_t savedPartnerX;
    static inline int32_t savedPartnerY;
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
    static void clinitHits();
    // Empties the hit effects and the pickups (a level is released or starts).
    static void releaseHits();
    static void digestHitStatics(DigestContext& d);
    static void digestHitObjects(DigestContext& d);
    // ---- end of the hits ---------------------------------------------------------------------

    // Instance fields: the layer being built while a level stream is decoded.
    Arr<int32_t> layerScratch;
    Arr<Arr<int8_t>> behaviourTable0;
    Arr<Arr<int8_t>> behaviourTable1;
    Arr<Arr<int8_t>> behaviourTable2;
    Arr<Arr<int8_t>> behaviourTable3;
    Arr<Arr<int8_t>> behaviourTable4;
    Arr<Arr<int8_t>> behaviourTable5;
    Arr<Arr<int8_t>> behaviourTable6;
    Ref<Image> layerImage;
    int32_t layerColumns = 0;
    int32_t layerRows = 0;
    int32_t layerPixelWidth = 0;
    int32_t layerPixelHeight = 0;
    Arr<int16_t> layerTiles;
    Ref<j2me::d> decorationSet;
    Arr<int16_t> decorationAnimations;
    Arr<int16_t> decorationX;
    Arr<int16_t> decorationY;
    Arr<int8_t> decorationDepths;
    int32_t decorationCount = 0;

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
    static void digestPlayerStatics(DigestContext& d);
    static void digestPlayerObjects(DigestContext& d);
    static void clinitPlayer();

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

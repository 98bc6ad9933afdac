#pragma once
// The game's canvas base: the game thread's main loop with its frame timing and visibility
// handling, the key tables, the paint frame with its borders, bitmap-font text, text tables, the
// level bit stream and the record-store helpers. The game canvas `n` derives from it and fills in
// the per-frame update, the game drawing and the level stream's callbacks.
//
// Inside this class the method names `j`, `l`, `h`, `i`, `m`, `n` hide the game classes of the
// same names, so those classes are always written `j2me::j` and so on here.
//
// A field whose Java name equals a method's (`a_i`, `b_i`, `c_i`, `b_z`) carries a trailing
// underscore in C++; its digest line keeps the Java name.

#include "game/Fields.h"
#include "runtime/lang/Digest.h"
#include "runtime/lang/Object.h"
#include "runtime/lang/Streams.h"
#include "runtime/lang/String.h"
#include "runtime/lang/System.h"
#include "runtime/lcdui/Display.h"
#include "runtime/lcdui/Font.h"
#include "runtime/lcdui/Graphics.h"
#include "runtime/lcdui/Image.h"

#include <cstdint>

namespace j2me {

class j;
class l;

class s : public Canvas {
public:
    explicit s(Ref<MIDlet> m);
    explicit s(BlankObject);
    ~s() override;

    // The main loop from where one of its passes ended (in the paint that ends a tick), for a game
    // thread that takes over after a restore.
    void resumeMainLoop();
    // The passes of the main loop until the game ends; one pass, false when the game ended in it.
    void mainLoop();
    bool mainLoopPass();

    // Canvas callbacks.
    void paint(Ref<Graphics> g) override;
    void keyPressed(int32_t code) override;
    void keyReleased(int32_t code) override;
    void keyRepeated(int32_t code) override;
    void pointerPressed(int32_t x, int32_t y) override;
    void pointerReleased(int32_t x, int32_t y) override;
    void hideNotify() override;
    void showNotify() override;

    // The virtual operations this class adds, in slot order.
    virtual void run();
    virtual void l(int32_t event);
    virtual void a_v(int32_t event);
    virtual void m();
    virtual void l();
    virtual void a_v();
    virtual bool a(int8_t key, int8_t mask);
    virtual bool a_z(int8_t key);
    virtual bool b(int8_t key);
    virtual bool c(int8_t key);
    virtual void e(int32_t w, int32_t h);
    virtual void j(int32_t maxFrame);
    virtual void k(int32_t minFrame);
    virtual int32_t b_i();
    virtual bool b_z();
    virtual int32_t c_i();
    virtual int32_t d();
    virtual bool c_z();
    virtual void n();
    virtual void b(Ref<Graphics> g);
    virtual void a(Ref<Graphics> g, Ref<String> text, int32_t x, int32_t y, int32_t anchor);
    virtual Ref<j2me::j> a_Lj(char16_t c);
    virtual void a(Arr<Ref<j2me::j>> glyphs);
    virtual int32_t a(Arr<char16_t> c, int32_t start, int32_t count);
    virtual int32_t a_i(char16_t c);
    virtual int32_t a_i();
    virtual Ref<String> a(Ref<String> t, Ref<String> p, Ref<String> r);
    virtual int32_t a(Ref<String> text, int32_t dflt);
    virtual void h(int32_t res);
    virtual Ref<String> a_LString(int32_t id);
    virtual void i(int32_t res);
    virtual int32_t a_i(int32_t n);
    virtual bool a_z();
    // Bits of the level stream not yet read: the bit store and the bytes after it.
    int64_t bitsLeft();
    // The level stream's callbacks: empty here, the game canvas fills them in.
    virtual void j();
    virtual void a_v(int32_t p1, int32_t p2, int32_t p3, int32_t p4);
    virtual void c(int32_t w, int32_t h);
    virtual void b(int32_t x, int32_t y, int32_t code);
    virtual void d(int32_t kind, int32_t count);
    virtual void c(int32_t kind, int32_t x, int32_t y);
    virtual void a(Ref<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                   int32_t alpha);
    virtual void a(Ref<Image> img, int32_t sx, int32_t sy, int32_t w, int32_t h, Ref<Graphics> g, int32_t x,
                   int32_t y);
    virtual void a(Arr<int32_t> v, int32_t n);
    virtual int32_t a(Arr<int32_t> v, int32_t hi, int32_t key);
    virtual void a(int32_t code, bool pressed);
    // Switches the sound flag on (the flag the sound manager tests before it plays).
    virtual void k();
    // Sets the idle threshold (milliseconds; 0 switches the idle check off).
    virtual void b_v(int32_t threshold);
    // Whether the application property of that name reads "true".
    virtual bool a(Ref<String> name);
    // Whether the application property of that name is present.
    virtual bool b(Ref<String> name);
    // The game canvas's share of every frame and of every paint (helpers, untraced).
    virtual void frameUpdate() = 0;
    virtual void drawGame(Ref<Graphics> g) = 0;
    virtual void digest(DigestContext& d);

    // Not virtual.
    bool a(int32_t id, Arr<int8_t> data);
    Arr<int8_t> a_Ab(int32_t id);
    void a(Arr<int8_t> chunk);
    void a_v(int8_t value);
    void a(int16_t value);
    void a_v(char16_t value);
    int8_t a_b();
    char16_t a_c();

#define VP_S_FIELDS(X)                                                                                       \
    /* Instance fields, in declaration order. */                                                             \
    X(int64_t, c_j, 0)                                                                                       \
    X(Ref<j2me::l>, a_Ll, nullptr)                                                                           \
    X(Ref<Object>, a_LObject, nullptr)                                                                       \
    X(bool, b_z_, false)                                                                                     \
    X(bool, j_z, false) /* the sound flag */                                                                 \
    X(Arr<int8_t>, c_Ab, nullptr)                                                                            \
    X(Arr<char16_t>, a_Ac, nullptr)                                                                          \
    X(Arr<Ref<j2me::j>>, a_ALj, nullptr)                                                                     \
    X(Arr<char16_t>, b_Ac, nullptr)                                                                          \
    X(Ref<Font>, a_LFont, nullptr)                                                                           \
    X(Ref<DataInputStream>, a_LDataInputStream, nullptr)                                                     \
    X(int32_t, a_i_, 0)                                                                                      \
    X(int32_t, b_i_, 0)                                                                                      \
    X(Arr<int8_t>, d_Ab, nullptr)                                                                            \
    X(Arr<int8_t>, e_Ab, nullptr)                                                                            \
    X(bool, k_z, false)                                                                                      \
    X(bool, l_z, false)                                                                                      \
    X(int32_t, c_i_, 10)                                                                                     \
    X(int32_t, i_i, 10)                                                                                      \
    X(int32_t, j_i, 100)                                                                                     \
    X(bool, m_z, false)                                                                                      \
    X(bool, n_z, false)                                                                                      \
    X(bool, o_z, false)                                                                                      \
    X(int32_t, k_i, 800)                                                                                     \
    X(int32_t, l_i, 480)                                                                                     \
    X(int32_t, m_i, 0)                                                                                       \
    X(int32_t, n_i, 0)                                                                                       \
    X(int32_t, o_i, -1)                                                                                      \
    X(bool, p_z, false)                                                                                      \
    X(bool, q_z, false)                                                                                      \
    X(int64_t, d_j, 0)                                                                                       \
    X(int32_t, p_i, 2)
    VP_DECLARE_ROOT_FIELDS(VP_S_FIELDS)

    // The initial values of keySlots, keyRemap and sequences.
    static Arr<int32_t> initialKeySlots();
    static Arr<int32_t> initialKeyRemap();
    static Arr<Arr<int32_t>> initialSequences();

#define VP_S_STATICS(X)                                                                                      \
    /* Static fields, in declaration order. */                                                               \
    X(Arr<int32_t>, keySlots, initialKeySlots(),                                                             \
      fieldKept) /* key code of each of the 64 slots, 0 for none */                                          \
    X(Arr<int32_t>, keyRemap, initialKeyRemap(), fieldKept)        /* pairs (from, to), first match wins */  \
    X(Arr<Arr<int32_t>>, sequences, initialSequences(), fieldKept) /* three key sequences of five codes */   \
    X(Arr<int32_t>, sequenceProgress, newArray<int32_t>(3), fieldKept)                                       \
    X(Arr<bool>, sequenceDone, newArray<bool>(3), fieldKept)                                                 \
    X(bool, sequencesEnabled, false, fieldKept)                                                              \
    X(bool, wrongOrientation, false, fieldKept)                                                              \
    X(bool, doubleBuffer, false, fieldKept)                                                                  \
    X(Ref<Image>, doubleBufferImage, nullptr, fieldKept)                                                     \
    X(bool, doubleBufferReady, false, fieldKept)                                                             \
    X(int32_t, idleThreshold, 0, fieldKept)                                                                  \
    X(int64_t, lastIdleCheck, 0, fieldKept)                                                                  \
    X(bool, idle, false, fieldKept)                                                                          \
    X(Ref<Thread>, gameThread, nullptr, fieldKept)                                                           \
    X(int64_t, lastShownTime, 0, fieldKept)                                                                  \
    X(Ref<MIDlet>, midlet, nullptr, fieldKept)                                                               \
    X(Ref<String>, overrideText, literal(u""),                                                               \
      fieldKept)                                   /* replaces text 5 when at least 2 characters long */     \
    X(Ref<String>, textU, literal(u""), fieldKept) /* put in place of "%U" */                                \
    X(Ref<String>, textS, literal(u""), fieldKept) /* put in place of "%S" */                                \
    X(Arr<int32_t>, crcTable, nullptr, fieldKept)  /* built on first use */                                  \
    X(Arr<int8_t>, saveBuffer, nullptr, fieldKept)                                                           \
    X(int32_t, saveCursor, 0, fieldKept)                                                                     \
    X(Arr<int8_t>, loadBuffer, nullptr, fieldKept)                                                           \
    X(int32_t, loadCursor, 0, fieldKept)
    VP_DECLARE_STATICS(s, VP_S_STATICS)

    // Record stores hold records of at most this many bytes; longer data spans several records.
    static constexpr int32_t maxRecordBytes = 0xC0000;
};

} // namespace j2me

/*
 * Runs the frame loop of a game canvas and serves it with keys, painting, text, level decoding,
 * sorting and save data. Once the loop runs, show and hide events wait in o_i until mainLoopPass
 * carries them out; a pass then times the frame, calls frameUpdate and paints through m(). Key
 * events gather in e_Ab until l() swaps them into d_Ab, which the key queries read, so l() has to
 * run before a frame's queries. Text is drawn from the glyphs in a_ALj when they are set and with
 * a_LFont otherwise. A level stream is unpacked by i(), which hands its contents to hooks whose
 * bodies are empty here.
 */
#include "game/s.h"

#include "game/PortConfig.h"
#include "game/format/FrameTable.h"
#include "game/format/Input.h"
#include "game/format/LayerStream.h"
#include "game/format/Resources.h"
#include "game/l.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"
#include "runtime/rms/RecordStore.h"

#include <algorithm>
#include <bit>

#include "game/j.h"
#include "game/r.h"

namespace j2me {

namespace {

// The most map cells a level stream can cover with `bits` left: the densest code, a repeat of the
// previous cell, takes at least 10 bits for up to 255 cells. A map claiming more than its stream
// can hold is cut short (past its end the stream reads as one bits), and refusing it keeps a few
// damaged bytes from claiming a map of 4095 x 4095 cells; one more run covers a cut last byte.
int64_t cellsCodableBy(int64_t bits) {
    // With 25 bits left this allows 25 / 10 + 1 = 3 runs, so 765 cells; with none left it still
    // allows 255.
    return (std::max<int64_t>(bits, 0) / 10 + 1) * 255;
}

// The texts' bytes all come from the entry's stream, so no more than it holds can ever be stored:
// a size field that claims more (a damaged pack) costs no more memory than the bytes present. A
// negative size passes, for the allocation to raise its own exception.
int32_t textBytesBoundedByStream(const Ref<DataInputStream>& in, int32_t declared) {
    return std::min(declared, std::max(in->available(), 0));
}

// Key state bytes: bit 0x40 held, bit 0x80 released, bits 0x3F the press count (up to 63).
constexpr int32_t keyHeld = 0x40;
constexpr int32_t keyReleasedMark = 0x80;
constexpr int32_t pressCountMask = 0x3F;

// The released mark 0x80 becomes the sign bit of the stored byte, so a state has to be tested with
// a mask and not compared with a number.
int8_t stateByte(int32_t value) {
    return static_cast<int8_t>(value);
}

// The count stops at 63 because one more would spill into the held bit. An earlier released mark
// is dropped: 0x81 (one press, released) becomes 0x42 (two presses, held).
int32_t pressedOnce(int32_t state) {
    return std::min((state & pressCountMask) + 1, pressCountMask) | keyHeld;
}

Arr<int32_t> intArray(std::initializer_list<int32_t> values) {
    Arr<int32_t> array = newArray<int32_t>(static_cast<int32_t>(values.size()));
    std::copy(values.begin(), values.end(), array->begin());
    return array;
}

Ref<String> stringOf(std::u16string text) {
    return make<String>(std::move(text));
}

// The text of a String, or "null" for none, as Java's string concatenation writes it.
std::u16string textOrNull(const Ref<String>& text) {
    return text ? text->text() : std::u16string(u"null");
}

// Reads one character of a text entry. Lead bytes 0x00..0x7F stand alone, 0xC0..0xDF take one
// continuation byte and 0xE0..0xEF two, of which only the low six bits count. A byte that starts
// no sequence, or a sequence cut short by the entry's end, yields U+FFFD and moves on by one
// byte, so a damaged entry still decodes to the end.
char16_t decodeTextCharacter(const Arr<int8_t>& bytes, int32_t& at, int32_t end) {
    int32_t lead = bytes[at] & 0xFF;
    if (lead < 0x80) {
        ++at;
        return static_cast<char16_t>(lead);
    }
    int32_t continuations = lead >= 0xC0 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : 0;
    // The last byte of the sequence is at `at + continuations`, so that index has to lie before
    // `end`.
    if (continuations == 0 || at + continuations >= end) {
        ++at;
        return u'\uFFFD';
    }
    // The lead byte gives its low five or four bits and each continuation six more: 0xC3 0xA9
    // gives 3 << 6 | 0x29 = 0xE9.
    int32_t value = lead & (continuations == 1 ? 0x1F : 0x0F);
    for (int32_t k = 1; k <= continuations; ++k) {
        value = value << 6 | (bytes[at + k] & 0x3F);
    }
    at += continuations + 1;
    return static_cast<char16_t>(value);
}

// The number of bits that write every value from 0 to `count`; 0 when count <= 0.
int32_t bitsFor(int32_t count) {
    // The count itself must be writable too, so 7 takes 3 bits but 8 takes 32 - 28 = 4.
    return count <= 0 ? 0 : 32 - std::countl_zero(static_cast<uint32_t>(count));
}

// Shifting up puts the top bit of the field into bit 31 and the arithmetic shift back copies it
// down: 0xF in 4 bits becomes -1, 0x7 stays 7.
int32_t signExtend(int32_t value, int32_t bits) {
    return ishr(ishl(value, 32 - bits), 32 - bits);
}

} // namespace

// Both key arrays have to exist before the first key event or event call, since a_v() writes to
// each. The loops over them run to slot 63, so slot::count may not be below 64. The closing e()
// call selects the full 800 x 480 picture with no borders.
s::s(Ref<MIDlet> m) {
    a_LObject = make<Object>();
    a_LFont = Font::getFont(0, 0, 0);
    d_Ab = newArray<int8_t>(format::slot::count);
    e_Ab = newArray<int8_t>(format::slot::count);
    q_z = true;
    midlet = m;
    e(800, 480);
}

s::s(BlankObject) {}

s::~s() = default;

VP_DEFINE_STATICS(s)

Arr<int32_t> s::initialKeySlots() {
    namespace slot = format::slot;
    // Slots not filled below keep code 0. keyPressed and keyReleased ignore code 0, so an event
    // without a code cannot set those slots.
    Arr<int32_t> codes = newArray<int32_t>(slot::count);
    const std::pair<int32_t, int32_t> keys[] = {
        {slot::up, -1},       {slot::left, -3},      {slot::pound, '#'},  {slot::back, -82},
        {slot::right, -4},    {slot::down, -2},      {slot::fire, -5},    {slot::spareA, -20},
        {slot::star, '*'},    {slot::spareB, -37},   {slot::spareC, -36}, {slot::clear, -11},
        {slot::leftSoft, -6}, {slot::rightSoft, -7},
    };
    for (auto [index, code] : keys) {
        codes[index] = code;
    }
    for (int32_t digit = 0; digit <= 9; ++digit) {
        codes[slot::firstDigit + digit] = '0' + digit;
    }
    return codes;
}

// The array is flat: a code at each even index, its replacement right after it. keyPressed reads
// both in steps of two, so the length has to stay even.
Arr<int32_t> s::initialKeyRemap() {
    // Letters of phone keyboards with a full key set, mapped onto the digit and soft keys. The
    // second 'K' and 'Q' pairs never match: the first pair of a code wins.
    return intArray({
        'U', '1', 'u', '1', 'I', '2', 'i', '2', 'w', '2', 'Q', '2', 'O', '3', 'o',  '3',
        'J', '4', 'A', '4', 'j', '4', 'a', '4', 'K', '5', 'K', '5', 'L', '6', 'D',  '6',
        'l', '6', 'd', '6', 'M', '7', 'm', '7', ':', '8', 'S', '8', 's', '8', '\'', '9',
        '.', '0', ',', '*', '?', '#', 'Q', -6,  'q', -6,  'P', -7,  'p', -7,
    });
}

// keyPressed counts on exactly three sequences of five codes each; a change of either number has
// to be made there as well.
Arr<Arr<int32_t>> s::initialSequences() {
    Arr<Arr<int32_t>> keys = newArray<Arr<int32_t>>(3);
    keys[0] = intArray({-1, -1, -2, -2, -5}); // up, up, down, down, fire
    keys[1] = intArray({-3, -4, -3, -4, -5}); // left, right, left, right, fire
    keys[2] = intArray({-1, -4, -2, -3, -5}); // up, right, down, left, fire
    return keys;
}

void s::digest(DigestContext& d) {
    digestFields(*this, d);
}

// ---------------------------------------------------------------------------------------------
// Main loop and life cycle

void s::run() {
    // Setting n_z first makes l(event) queue show and hide events for the loop from now on instead
    // of handling them on the caller's thread.
    trace("s.run()V");
    n_z = true;
    a_v(0);
    mainLoop();
}

void s::mainLoop() {
    while (!o_z) {
        if (!mainLoopPass()) {
            break;
        }
        Thread::yield();
    }
}

// A pass ends in m(), whose serviceRepaints ends the tick; the pass after it starts with the yield.
void s::resumeMainLoop() {
    Thread::yield();
    mainLoop();
}

// One turn of the loop: settle pending show and hide events, work out the frame time, update,
// paint. Returns false only when the update has ended the game.
bool s::mainLoopPass() {
    while (o_i != -1) {
        // A show is handled as a hide followed by a show: if the hide was not yet carried out,
        // a_v(1) comes first even when o_i already holds 2. p_i remembers which of the two was
        // carried out last, so a second hide in a row does nothing.
        if (p_i != 1) {
            a_v(1);
            p_i = 1;
        }
        if (o_i == 1) {
            o_i = -1;
        }
        while (o_i == 2) {
            // The show takes effect only after 750 ms without a further event, as l(event) renews
            // d_j each time. If a hide arrives during the wait, o_i turns to 1, this inner loop
            // ends and the outer one handles the hide.
            if (static_cast<int32_t>(System::currentTimeMillis() - d_j) < 750) {
                Thread::sleep(250);
                Thread::yield();
            } else {
                o_i = -1;
                a_v(2);
                p_i = 2;
                a_v(5);
            }
        }
    }
    if (idleThreshold > 0) {
        int64_t reading = System::currentTimeMillis();
        // A long gap between two passes means the loop was stopped without a hide event. The pair
        // of calls below imitates one: the 2 from showNotify replaces the 1 in o_i, and the next
        // pass still carries out the hide first unless it was the last event carried out.
        if (!idle && reading - lastIdleCheck > idleThreshold) {
            idle = true;
        }
        lastIdleCheck = reading;
        if (idle) {
            idle = false;
            l(1);
            showNotify();
        }
    }
    int64_t now = System::currentTimeMillis();
    // After an event the time spent away must not count as play time, so the frame is given the
    // minimum length i_i.
    if (m_z) {
        m_z = false;
        c_i_ = i_i;
    } else {
        int32_t elapsed = static_cast<int32_t>(now - c_j);
        // A clock set back gives a negative difference; it is treated like an overlong frame and
        // becomes j_i.
        if (elapsed > j_i || elapsed < 0) {
            elapsed = j_i;
        }
        c_i_ = elapsed;
        // The frame reports the minimum and sleeps off the rest. With i_i = 40 and 25 ms elapsed
        // it sleeps 15 ms and moves `now` on by 15. With 36 elapsed it sleeps 10 but moves `now`
        // by only 4, so the other 6 ms count towards the next frame.
        if (elapsed < i_i) {
            c_i_ = i_i;
            now += i_i - elapsed;
            Thread::sleep(std::max(i_i - elapsed, 10));
        }
    }
    c_j = now;
    frameUpdate();
    // frameUpdate can end the game through a_v(3); nothing is painted after that.
    if (o_z) {
        return false;
    }
    // The redraw request is handed to p_z for this one frame and cleared before painting, so a
    // request made while painting is kept for the next pass.
    p_z = q_z;
    q_z = false;
    if (lastShownTime != 0 && System::currentTimeMillis() - lastShownTime > 4000) {
        lastShownTime = 0;
    }
    m();
    return true;
}

void s::showNotify() {
    trace("s.showNotify()V");
    l(2);
    // The thread is made on the first show only; later shows find it and merely pass their event
    // on.
    if (!gameThread) {
        gameThread = make<Thread>(Ref<Object>::retain(this));
        gameThread->start();
    }
    lastShownTime = System::currentTimeMillis();
}

void s::hideNotify() {
    trace("s.hideNotify()V");
    l(1);
}

void s::l(int32_t event) {
    trace("s.l(I)V");
    if (o_z) {
        return;
    }
    // With the loop running, a_Ll is told at once, while the rest waits for the loop. Only the
    // latest event is kept in o_i, and its time in d_j starts the settling wait of mainLoopPass.
    // Other events, and events before run() has set n_z, go straight to a_v(event).
    if ((event == 1 || event == 2) && n_z) {
        if (a_Ll) {
            a_Ll->b();
        }
        o_i = event;
        d_j = System::currentTimeMillis();
    } else {
        a_v(event);
    }
}

// Event 3 quits, and a second quit is ignored. Events 0 to 2 ask for a full redraw, restart the
// frame timing and let go of the keys. Other numbers, such as the 5 sent by mainLoopPass, have no
// effect here.
void s::a_v(int32_t event) {
    trace("s.a_v(I)V");
    if (event == 3) {
        if (o_z) {
            return;
        }
        try {
            // The flag is set before the calls below, so the loop ends even if one of them throws,
            // and l(event) drops events that arrive meanwhile.
            o_z = true;
            // The game canvas drops its sound manager before it asks to quit.
            if (a_Ll) {
                a_Ll->b();
            }
            midlet->notifyDestroyed();
        } catch (const JavaThrow&) {
        }
    } else if (event >= 0 && event <= 2) {
        q_z = true;
        m_z = true;
        a_v();
    }
}

void s::m() {
    trace("s.m()V");
    if (doubleBuffer) {
        // While this flag is false, paint() draws the game, here into the buffer image. Once it is
        // true, the paint() caused by repaint() only copies the finished image.
        doubleBufferReady = false;
        paint(doubleBufferImage->getGraphics());
        doubleBufferReady = true;
    }
    repaint();
    serviceRepaints();
}

// ---------------------------------------------------------------------------------------------
// Keys

void s::keyPressed(int32_t code) {
    trace("s.keyPressed(I)V");
    for (int32_t k = 0; k < keyRemap->length; k += 2) {
        if (keyRemap[k] == code) {
            code = keyRemap[k + 1];
            break;
        }
    }
    if (wrongOrientation) {
        return;
    }
    if (sequencesEnabled) {
        for (int32_t k = 0; k < 3; ++k) {
            Arr<int32_t> sequence = sequences[k];
            // A wrong key starts the sequence over and is not itself tried as a first step. Three
            // presses of up take the first sequence to 1, 2 and back to 0, because its third step
            // is down.
            sequenceProgress[k] = code == sequence[sequenceProgress[k]] ? sequenceProgress[k] + 1 : 0;
            if (sequenceProgress[k] == 5) {
                sequenceDone[k] = true;
                // Progress has to leave 5 at once, since the next press uses it as an index into
                // five codes.
                sequenceProgress[k] = 0;
            }
        }
    }
    if (code != 0) {
        k_z = true;
        for (int32_t slot = 1; slot < 64; ++slot) {
            // A key already held is skipped, so repeated press events without a release count as
            // one press. The search does not stop at a match: a code may stand in several slots
            // and marks them all.
            if (keySlots[slot] == code && (e_Ab[slot] & keyHeld) == 0) {
                e_Ab[slot] = stateByte(pressedOnce(e_Ab[slot]));
            }
        }
    }
}

void s::keyReleased(int32_t code) {
    trace("s.keyReleased(I)V");
    if (wrongOrientation) {
        return;
    }
    if (code != 0) {
        for (int32_t slot = 1; slot < 64; ++slot) {
            if (keySlots[slot] == code && (e_Ab[slot] & keyHeld) != 0) {
                e_Ab[slot] = stateByte((e_Ab[slot] & pressCountMask) | keyReleasedMark);
            }
        }
    }
    a_v();
}

void s::keyRepeated(int32_t) {
    trace("s.keyRepeated(I)V");
}

void s::pointerPressed(int32_t, int32_t) {
    trace("s.pointerPressed(II)V");
}

void s::pointerReleased(int32_t, int32_t) {
    trace("s.pointerReleased(II)V");
}

// Marks slots as the key events do, but takes the code as it is: no remapping, no orientation test
// and no sequences. A release changes only the slots of that code.
void s::a(int32_t code, bool pressed) {
    trace("s.a(IZ)V");
    if (pressed) {
        k_z = true;
        for (int32_t slot = 1; slot < 64; ++slot) {
            if (keySlots[slot] == code && (e_Ab[slot] & keyHeld) == 0) {
                e_Ab[slot] = stateByte(pressedOnce(e_Ab[slot]));
            }
        }
    } else {
        for (int32_t slot = 1; slot < 64; ++slot) {
            if (keySlots[slot] == code && (e_Ab[slot] & keyHeld) != 0) {
                e_Ab[slot] = stateByte((e_Ab[slot] & pressCountMask) | keyReleasedMark);
            }
        }
    }
}

// Starts a frame's key state: what was gathered in e_Ab becomes readable in d_Ab, and gathering
// goes on with the held keys only. l_z then tells whether any press came in since the previous
// call.
void s::l() {
    trace("s.l()V");
    std::swap(d_Ab, e_Ab);
    for (int32_t slot = 0; slot < 64; ++slot) {
        // The held bit is carried over before the line below can set it. A key tapped between two
        // calls arrives as 0x81: the next state gets 0, so the key does not stick, and this frame
        // reads 0xC1, pressed, held and released at once.
        e_Ab[slot] = stateByte(d_Ab[slot] & keyHeld);
        if ((d_Ab[slot] & pressCountMask) != 0) {
            d_Ab[slot] = stateByte(d_Ab[slot] | keyHeld);
        }
    }
    l_z = k_z;
    k_z = false;
}

// Lets go of all keys. Nothing reads as pressed or held from here on, and a key that was held gets
// a released mark, which the next l() makes visible, so code waiting for its release still sees
// one.
void s::a_v() {
    trace("s.a_v()V");
    for (int32_t slot = 1; slot < 64; ++slot) {
        e_Ab[slot] = stateByte((d_Ab[slot] & keyHeld) != 0 ? keyReleasedMark : 0);
        d_Ab[slot] = 0;
    }
    k_z = false;
    l_z = false;
}

// Slot 0 and numbers outside 1 to 63 give false, here and in the three queries below.
bool s::a(int8_t key, int8_t mask) {
    trace("s.a(BB)Z");
    if (key < 1 || key > 63) {
        return false;
    }
    return (d_Ab[key] & mask) != 0;
}

bool s::a_z(int8_t key) {
    trace("s.a_z(B)Z");
    return key >= 1 && key <= 63 && (d_Ab[key] & pressCountMask) != 0;
}

// Also true for a key that was tapped and let go between two frames, because l() sets the held bit
// wherever there is a press count.
bool s::b(int8_t key) {
    trace("s.b(B)Z");
    return key >= 1 && key <= 63 && (d_Ab[key] & keyHeld) != 0;
}

bool s::c(int8_t key) {
    trace("s.c(B)Z");
    return key >= 1 && key <= 63 && (d_Ab[key] & keyReleasedMark) != 0;
}

// ---------------------------------------------------------------------------------------------
// Frame timing and picture size

void s::e(int32_t w, int32_t h) {
    trace("s.e(II)V");
    q_z = true;
    // A size of zero or less selects the full screen's. The offsets below centre the picture: a
    // width of 640 leaves (800 - 640) / 2 = 80 pixels on the left.
    k_i = w <= 0 ? 800 : w;
    l_i = h <= 0 ? 480 : h;
    m_i = (800 - k_i) / 2;
    n_i = (480 - l_i) / 2;
}

// The longest time a frame may report. If it is set below the minimum from k(minFrame), the
// minimum wins, as mainLoopPass applies it last.
void s::j(int32_t maxFrame) {
    trace("s.j(I)V");
    j_i = maxFrame;
}

void s::k(int32_t minFrame) {
    trace("s.k(I)V");
    i_i = minFrame;
}

int32_t s::b_i() {
    trace("s.b_i()I");
    return c_i_;
}

bool s::b_z() {
    trace("s.b_z()Z");
    return l_z;
}

int32_t s::c_i() {
    trace("s.c_i()I");
    return k_i;
}

int32_t s::d() {
    trace("s.d()I");
    return l_i;
}

// Whether the current frame has to redraw everything; the value holds from one pass of the loop to
// the next.
bool s::c_z() {
    trace("s.c_z()Z");
    return p_z;
}

void s::n() {
    trace("s.n()V");
    q_z = true;
}

void s::k() {
    trace("s.k()V");
    j_z = true;
}

// Zero or less turns the stall check of mainLoopPass off.
void s::b_v(int32_t threshold) {
    trace("s.b_v(I)V");
    idleThreshold = threshold;
}

bool s::a(Ref<String> name) {
    trace("s.a(Ljava/lang/String;)Z");
    Ref<String> value = midlet->getAppProperty(name);
    return value && value->equals(literal(u"true"));
}

// Tests only that the property exists; its value may be anything, unlike in a(name), which wants
// exactly "true".
bool s::b(Ref<String> name) {
    trace("s.b(Ljava/lang/String;)Z");
    return static_cast<bool>(midlet->getAppProperty(name));
}

// ---------------------------------------------------------------------------------------------
// Painting

void s::paint(Ref<Graphics> g) {
    trace("s.paint(Ljavax/microedition/lcdui/Graphics;)V");
    if (doubleBuffer && doubleBufferReady) {
        g->setColor(static_cast<int32_t>(0xFF000000u));
        g->fillRect(0, 0, 800, 480);
        g->drawImage(doubleBufferImage.get(), 0, 0, 20);
        return;
    }
    if (!g) {
        // Nothing can be drawn without a target, so the full redraw is asked for again.
        q_z = true;
        return;
    }
    if (k_i != 800 || l_i != 480) {
        if (p_z) {
            g->setColor(static_cast<int32_t>(0xFF000000u));
            // The far border is rounded up where the offset n_i is rounded down, so that no line
            // stays uncovered: a height of 475 gives 2 above and (481 - 475) / 2 = 3 below, 480 in
            // all. The width is treated the same way.
            int32_t borderHeight = iushr(481 - l_i, 1);
            if (borderHeight != 0) {
                if (n_i > 0) {
                    g->fillRect(0, 0, 800, n_i);
                }
                g->fillRect(0, 480 - borderHeight, 800, borderHeight);
            }
            int32_t borderWidth = (801 - k_i) >> 1;
            if (borderWidth != 0) {
                if (m_i > 0) {
                    g->fillRect(0, n_i, m_i, l_i);
                }
                g->fillRect(800 - borderWidth, n_i, borderWidth, l_i);
            }
        }
        // From here on (0, 0) is the picture's corner, so the clip set by b(g) and the game's
        // drawing need no knowledge of the borders.
        g->translate(m_i, n_i);
    }
    b(g);
    drawGame(g);
}

void s::b(Ref<Graphics> g) {
    trace("s.b(Ljavax/microedition/lcdui/Graphics;)V");
    g->setClip(0, 0, PortConfig::width(), l_i);
}

void s::a(Ref<Graphics> g, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t) {
    trace("s.a(Ljavax/microedition/lcdui/Graphics;IIIIIII)V");
    // Forces full opacity, and the colour stays changed in `g` after the call.
    g->color |= 0xFF000000u;
    g->fillTriangle(x1, y1, x2, y2, x3, y3);
}

void s::a(Ref<Image> img, int32_t sx, int32_t sy, int32_t w, int32_t h, Ref<Graphics> g, int32_t x,
          int32_t y) {
    trace("s.a(Ljavax/microedition/lcdui/Image;IIIILjavax/microedition/lcdui/Graphics;II)V");
    int32_t cx = g->getClipX();
    int32_t cy = g->getClipY();
    int32_t cw = g->getClipWidth();
    int32_t ch = g->getClipHeight();
    // Cuts the rectangle down to the clip by hand, moving the source along with the target. With
    // the clip starting at 0, x = -5, sx = 32 and w = 16 become x = 0, sx = 37 and w = 11.
    if (x < cx) {
        sx += cx - x;
        w -= cx - x;
        x = cx;
    }
    if (x + w > cx + cw) {
        w = cx + cw - x;
    }
    if (y < cy) {
        sy += cy - y;
        h -= cy - y;
        y = cy;
    }
    if (y + h > cy + ch) {
        h = cy + ch - y;
    }
    // A rectangle wholly outside the clip ends up with a size of zero or less and is skipped.
    if (w > 0 && h > 0) {
        g->drawRegion(img, sx, sy, w, h, 0, x, y, 20);
    }
}

// ---------------------------------------------------------------------------------------------
// Text: bitmap font, widths, the drawer

void s::a(Arr<Ref<j2me::j>> glyphs) {
    trace("s.a([Lj;)V");
    // Null glyphs switch measuring and drawing back to a_LFont. The glyph objects are unpacked in
    // place, and the mark is cleared on the way, so passing the same table again leaves it as it
    // is.
    a_ALj = glyphs;
    if (!glyphs || glyphs[format::font::markGlyph]->h != format::font::storedFormMark) {
        return;
    }
    // The stored table holds each glyph's char code as the step from the previous one, and its
    // anchor offsets where the unpacked glyph keeps its char code.
    glyphs[format::font::markGlyph]->h = 0;
    int32_t charCode = 0;
    for (int32_t k = 0; k < glyphs->length; ++k) {
        Ref<j2me::j> glyph = glyphs[k];
        // The order of these four lines matters: the step is read before a_s and b are
        // overwritten, and e is saved into a_s before it takes the code. Steps of 32, 1 and 1 give
        // the codes 32, 33 and 34.
        charCode += glyph->a_s * 256 + glyph->b;
        glyph->a_s = static_cast<decltype(glyph->a_s)>(glyph->e);
        glyph->b = static_cast<decltype(glyph->b)>(glyph->f);
        glyph->e = static_cast<decltype(glyph->e)>(charCode);
    }
}

Ref<j2me::j> s::a_Lj(char16_t c) {
    trace("s.a_Lj(C)Lj;");
    for (int32_t k = 0; k < a_ALj->length; ++k) {
        // Codes are kept as signed 16-bit values, so the character is converted the same way;
        // otherwise those from 0x8000 up would never match. Null means that the font lacks the
        // character.
        if (a_ALj[k]->e == static_cast<int16_t>(c)) {
            return a_ALj[k];
        }
    }
    return nullptr;
}

int32_t s::a(Arr<char16_t> c, int32_t start, int32_t count) {
    trace("s.a([CII)I");
    if (!a_ALj) {
        return count == 0 ? 0 : a_LFont->charsWidth(c, start, count);
    }
    int32_t width = 0;
    for (int32_t k = start; k < start + count; ++k) {
        Ref<j2me::j> glyph = a_Lj(c[k]);
        // A character without a glyph counts as a space, just as the drawer below advances, so
        // measured and drawn widths agree.
        width += glyph ? glyph->g : a_ALj[format::font::spaceGlyph]->h;
    }
    return width;
}

int32_t s::a_i(char16_t c) {
    trace("s.a_i(C)I");
    // b_Ac is a scratch buffer shared with the text drawer; both overwrite it, so its contents do
    // not last beyond a call.
    if (!b_Ac || b_Ac->length < 1) {
        b_Ac = newArray<char16_t>(1);
    }
    b_Ac[0] = c;
    return a(b_Ac, 0, 1);
}

int32_t s::a_i() {
    trace("s.a_i()I");
    return a_ALj ? a_ALj[format::font::lineHeightGlyph]->h : a_LFont->getHeight();
}

void s::a(Ref<Graphics> g, Ref<String> text, int32_t x, int32_t y, int32_t anchor) {
    trace("s.a(Ljavax/microedition/lcdui/Graphics;Ljava/lang/String;III)V");
    int32_t length = text->length();
    // The buffer only grows, so it can be longer than the text; `length` and not the buffer's size
    // bounds the work below.
    if (!b_Ac || b_Ac->length < length) {
        b_Ac = newArray<char16_t>(length);
    }
    std::copy(text->text().begin(), text->text().end(), b_Ac->begin());
    if ((anchor & Graphics::BASELINE) != 0) {
        y -= a_ALj ? a_ALj[format::font::ascentGlyph]->h : a_LFont->getBaselinePosition();
    } else if ((anchor & Graphics::BOTTOM) != 0) {
        y -= a_i();
    }
    if ((anchor & (Graphics::HCENTER | Graphics::RIGHT)) != 0) {
        // HCENTER is bit 0 of the anchor, so the shift halves the width for centred text and
        // leaves it whole for right-aligned text: a width of 50 moves x by 25 or by 50.
        x -= a(b_Ac, 0, length) >> (anchor & 1);
    }
    if (!a_ALj) {
        if (!(g->font == a_LFont)) {
            g->setFont(a_LFont);
        }
        g->drawChars(b_Ac, 0, length, x, y, Graphics::TOP | Graphics::LEFT);
        return;
    }
    for (int32_t k = 0; k < length; ++k) {
        Ref<j2me::j> glyph = a_Lj(b_Ac[k]);
        if (glyph) {
            glyph->a(g, x, y, 0);
            x += glyph->g;
        } else {
            x += a_ALj[format::font::spaceGlyph]->h;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Text tables

void s::h(int32_t res) {
    // Replaces the loaded text table; -1 only unloads it. On a failure the exception ends here and
    // the part read so far stays.
    trace("s.h(I)V");
    c_Ab = nullptr;
    a_Ac = nullptr;
    if (res == -1) {
        return;
    }
    try {
        // Opening the stream also loads the entry's pack, so it has to come before entrySizes is
        // read below.
        Ref<DataInputStream> in = r::a_LDataInputStream(res);
        int32_t count = in->readShort();
        // One offset more than there are texts, so that text k always ends where entry k + 1
        // starts. Offsets have 16 bits, which limits the texts to 65535 bytes in total.
        a_Ac = newArray<char16_t>(count + 1);
        // The entry holds a two-byte count and a two-byte length per text besides the texts: 30
        // bytes with 3 texts leave 30 - 8 = 22.
        c_Ab = newArray<int8_t>(
            textBytesBoundedByStream(in, r::entrySizes[format::entryOf(res)] - (count + 1) * 2));
        int32_t total = 0;
        for (int32_t k = 0; k < count; ++k) {
            a_Ac[k] = static_cast<char16_t>(total);
            int32_t length = in->readShort();
            if (length > 0) {
                in->readFully(c_Ab, total, length);
            }
            total += length;
        }
        a_Ac[count] = static_cast<char16_t>(total);
    } catch (const JavaThrow&) {
    }
}

Ref<String> s::a_LString(int32_t id) {
    trace("s.a_LString(I)Ljava/lang/String;");
    // Text 5 can be replaced from outside the table; an override shorter than two characters is
    // ignored.
    if (id == 5 && overrideText->length() >= 2) {
        return overrideText->trim();
    }
    int32_t at = a_Ac[id];
    int32_t end = a_Ac[id + 1];
    if (a_Ac[0] != 0) {
        end -= 2;
    }
    std::u16string decoded;
    while (at < end) {
        decoded += decodeTextCharacter(c_Ab, at, end);
    }
    Ref<String> text = stringOf(std::move(decoded));
    // Only the first %U and the first %S are filled in, and a placeholder whose text is null reads
    // "null".
    text = a(text, literal(u"%U"), textU.get());
    text = a(text, literal(u"%S"), textS.get());
    // In this text a pair of %D marks is removed and what stands between them kept: "a%Db%Dc"
    // becomes "abc". A single mark is left alone.
    if (id == 69) {
        int32_t open = text->indexOf(literal(u"%D"));
        int32_t close = open < 0 ? -1 : text->indexOf(literal(u"%D"), open + 2);
        if (close >= 0) {
            text = stringOf(text->substring(0, open)->text() + text->substring(open + 2, close)->text() +
                            text->substring(close + 2)->text());
        }
    }
    return text;
}

Ref<String> s::a(Ref<String> t, Ref<String> p, Ref<String> r) {
    trace("s.a(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    int32_t at = t->indexOf(p);
    // Without the pattern the same String object comes back, not a copy.
    if (at < 0) {
        return t;
    }
    return stringOf(t->substring(0, at)->text() + textOrNull(r) + t->substring(at + p->length())->text());
}

int32_t s::a(Ref<String> text, int32_t dflt) {
    trace("s.a(Ljava/lang/String;I)I");
    try {
        return Integer::parseInt(text);
    } catch (const JavaThrow&) {
        return dflt;
    }
}

// ---------------------------------------------------------------------------------------------
// The level stream
//
// A bit reader over `a_LDataInputStream`: `a_i_` holds the byte being read and `b_i_` the number
// of its bits not yet taken (the low ones). When none are left the next byte is read; past the
// end read() gives -1, which supplies one bits: the decoder never tests for the end.

void s::i(int32_t res) {
    // Unpacks a level in three optional sections, each announced by one bit: a leading value, the
    // tile map and the object groups. Each value has to be read in exactly this order and width,
    // even one that is not used, because a bit too many or too few shifts everything after it.
    trace("s.i(I)V");
    a_LDataInputStream = r::a_LDataInputStream(res);
    a_i_ = 0;
    b_i_ = 0;
    int32_t flags = a_i(format::layer::headerBits);
    bool wide = (flags & format::layer::paddedFlag) != 0;
    if (a_z()) {
        a_i(format::layer::kindsValueBits);
        j();
        if (wide) {
            a_i(format::layer::paddingBits);
        }
    }
    if (a_z()) {
        int32_t p1 = a_i(format::layer::imageSlotBits);
        int32_t perRow = a_i(format::layer::baseCountBits);
        int32_t p2 = signExtend(a_i(format::layer::tilesetImageBits), format::layer::tilesetImageBits);
        int32_t p3 = a_i(format::layer::tileSizeBits);
        int32_t p4 = a_i(format::layer::tileSizeBits);
        if (a_z()) {
            a_i(format::layer::ignoredValueBits);
        }
        int32_t count = a_i(format::layer::codeCountBits);
        a_v(p1, p2, p3, p4);
        Arr<int16_t> codes = newArray<int16_t>(count + 1);
        int32_t bits = a_i(format::layer::codeWidthBits);
        // The codes up to perRow stand for themselves, without a transform.
        for (int32_t k = 0; k <= perRow; ++k) {
            codes[k] = static_cast<int16_t>(k);
        }
        for (int32_t k = perRow + 1; k < count; ++k) {
            int32_t v = a_i(bits);
            // A packed value counts through the tiles once per transform, starting at 1. With
            // perRow = 10, v = 23 gives transform 22 / 10 = 2 and tile 22 % 10 + 1 = 3.
            codes[k + 1] = static_cast<int16_t>(idiv(v - 1, perRow) << format::layer::transformShift |
                                                (irem(v - 1, perRow) + 1));
        }
        if (wide) {
            a_i(format::layer::paddingBits);
        }
        int32_t w = a_i(format::layer::cellCountBits);
        int32_t h = a_i(format::layer::cellCountBits);
        // The product is taken in 64 bits, and the size is refused before c(w, h) hears of it.
        if (int64_t{w} * h > cellsCodableBy(bitsLeft())) {
            throwEndOfFile();
        }
        c(w, h);
        int32_t nb = bitsFor(count);
        Arr<int32_t> saved = newArray<int32_t>(count + 1);
        // saved[c] is the code expected to follow code c. One value is read from the stream and
        // used as the first guess for every code.
        std::fill(saved->begin(), saved->end(), a_i(nb));
        // No cell comes before the first one, and -1 is no index into the tables, so a stream has
        // to open with a codeCell. The value carries over from the end of one row to the start of
        // the next.
        int32_t cur = -1;
        for (int32_t y = 0; y < h; ++y) {
            for (int32_t x = 0; x < w;) {
                int32_t op = a_i(format::layer::cellOpBits);
                if (op == format::layer::predictedCell) {
                    cur = saved[cur];
                } else if (op == format::layer::newPredictionCell) {
                    int32_t v = a_i(nb);
                    saved[cur] = v;
                    cur = v;
                } else if (op == format::layer::codeCell) {
                    int32_t v = a_i(nb);
                    // Naming the current code again would be wasteful, so it announces a run
                    // instead. The loop writes run - 1 cells and the shared line below the last
                    // one: a run of 5 is 4 + 1. A new code is a single cell and leaves the
                    // predictions alone.
                    if (v == cur) {
                        int32_t run = a_i(format::layer::runBits);
                        for (int32_t k = 0; k < run - 1; ++k) {
                            b(x, y, codes[v]);
                            ++x;
                        }
                    }
                    cur = v;
                }
                // An operation that matches none of the three cases lands here with `cur`
                // unchanged and repeats the previous cell.
                b(x, y, codes[cur]);
                ++x;
            }
        }
    }
    if (a_z()) {
        int32_t div = a_i(format::layer::strideBits);
        int32_t bx = a_i(format::layer::originBits);
        int32_t by = a_i(format::layer::originBits);
        int32_t groups = a_i(format::layer::groupCountBits);
        int32_t db = a_i(format::layer::deltaWidthBits);
        // Past the stream's end a group reads as type 1023, which makes nothing: those are skipped.
        for (int32_t group = 0; group < groups && bitsLeft() > 0; ++group) {
            int32_t kind = a_i(format::layer::objectTypeBits);
            int32_t count = a_i(format::layer::objectCountBits);
            d(kind, count);
            Arr<int32_t> positions = newArray<int32_t>(count);
            int32_t position = 0;
            for (int32_t k = 0; k < count; ++k) {
                // Each object is stored as its distance from the one before: 5, 3 and 10 give the
                // positions 5, 8 and 18.
                position += a_i(db);
                positions[k] = position;
            }
            for (int32_t k = 0; k < count; ++k) {
                int32_t p = positions[k];
                // A position counts cells row by row across `div` columns: with div = 100,
                // position 253 is column 53 of row 2, counted from the origin (bx, by).
                c(kind, bx + irem(p, div), by + idiv(p, div));
            }
            if (wide) {
                a_i(format::layer::paddingBits);
            }
        }
    }
    a_LDataInputStream = nullptr;
}

int64_t s::bitsLeft() {
    // A bit store filled past the end (read() gave -1) holds none of the stream's bits.
    const int32_t stored = a_i_ == -1 ? 0 : b_i_;
    // With 3 bits stored and 2 bytes unread this gives 3 + 16 = 19.
    return stored + 8 * int64_t{std::max(a_LDataInputStream->available(), 0)};
}

int32_t s::a_i(int32_t n) {
    trace("s.a_i(I)I");
    int32_t value = 0;
    for (; n > 0; --n) {
        if (b_i_ == 0) {
            a_i_ = a_LDataInputStream->read();
            b_i_ = 8;
        }
        --b_i_;
        // Bits come highest first: from the byte 0xB4 (10110100) a read of 3 gives 5 and a
        // following read of 2 gives 2. A value may run across bytes, and a width of 0 reads
        // nothing and gives 0.
        value = value << 1 | (ishr(a_i_, b_i_) & 1);
    }
    return value;
}

bool s::a_z() {
    trace("s.a_z()Z");
    return a_i(1) == 1;
}

void s::j() {
    trace("s.j()V");
}

// Receives the image slot, the signed tileset image and the two tile sizes, before the map's size
// is known.
void s::a_v(int32_t, int32_t, int32_t, int32_t) {
    trace("s.a_v(IIII)V");
}

// Receives the map's width and height in cells, before the first cell is delivered.
void s::c(int32_t, int32_t) {
    trace("s.c(II)V");
}

// Receives a cell's column and row and its code, the tile in the low bits and the transform above
// them.
void s::b(int32_t, int32_t, int32_t) {
    trace("s.b(III)V");
}

// Receives a group's type and the number of its objects, before any of them is delivered.
void s::d(int32_t, int32_t) {
    trace("s.d(II)V");
}

void s::c(int32_t, int32_t, int32_t) {
    trace("s.c(III)V");
}

// ---------------------------------------------------------------------------------------------
// Sorting and searching

void s::a(Arr<int32_t> v, int32_t n) {
    // A comb sort of the first n values, ascending. The gap shrinks by 197/256 a pass, for n = 10
    // through 7, 5, 3 and 2 to 1, and the sort ends after a pass at gap 1 that exchanges nothing.
    trace("s.a([II)V");
    int32_t gap = n;
    bool exchanged;
    do {
        // A gap of 1 has to stay, since 197 >> 8 is 0 and each value would then be compared with
        // itself.
        if (gap != 1) {
            gap = gap * 197 >> 8;
        }
        exchanged = false;
        for (int32_t k = n - gap - 1; k >= 0; --k) {
            // Equal values are not exchanged; if they were, `exchanged` would never settle and the
            // loop would not end.
            if (v[k + gap] < v[k]) {
                std::swap(v[k], v[k + gap]);
                exchanged = true;
            }
        }
    } while (exchanged || gap > 1);
}

int32_t s::a(Arr<int32_t> v, int32_t hi, int32_t key) {
    trace("s.a([III)I");
    // `hi` is the last index to search, inclusive, so an empty range is -1 and gives 0.
    if (hi < 0) {
        return hi + 1;
    }
    int32_t lo = 0;
    while (lo <= hi) {
        int32_t mid = iushr(lo + hi, 1);
        int32_t value = v[mid];
        if (value < key) {
            lo = mid + 1;
        } else if (value > key) {
            hi = mid - 1;
        } else {
            return mid;
        }
    }
    // On a miss this is where the key would have to be inserted: 25 in 10, 20, 30 gives 2, and a
    // key above all values gives the old `hi` + 1. The result alone does not tell a hit from a
    // miss. The values must be in ascending order.
    return lo;
}

// ---------------------------------------------------------------------------------------------
// Palette CRC

void s::a(Arr<int8_t> chunk) {
    // Renews the checksum in the last four bytes of a palette chunk, as PNG demands after its
    // colours have been changed. The chunk must hold at least those four bytes. The lookup table
    // is built on the first call and kept.
    trace("s.a([B)V");
    if (!crcTable) {
        Arr<int32_t> table = newArray<int32_t>(256);
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) {
                c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            table[static_cast<int32_t>(n)] = static_cast<int32_t>(c);
        }
        crcTable = table;
    }
    uint32_t crc = 0xFFFFFFFFu;
    auto feed = [&](int32_t byte) {
        crc = static_cast<uint32_t>(
                  crcTable[static_cast<int32_t>((crc ^ static_cast<uint32_t>(byte)) & 0xFF)]) ^
              (crc >> 8);
    };
    // The checksum covers the chunk's type as well, which the array does not contain, so the
    // letters are fed first.
    for (char letter : {'P', 'L', 'T', 'E'}) {
        feed(letter);
    }
    int32_t length = chunk->length;
    for (int32_t k = 0; k < length - 4; ++k) {
        feed(chunk[k]);
    }
    crc = ~crc;
    for (int32_t k = 0; k < 4; ++k) {
        // PNG stores the checksum with its highest byte first.
        chunk[length - 4 + k] = static_cast<int8_t>(crc >> (24 - 8 * k));
    }
}

// ---------------------------------------------------------------------------------------------
// Save data

bool s::a(int32_t id, Arr<int8_t> data) {
    // Replaces the save data `id`; null data only deletes it. False means that a step threw.
    trace("s.a(I[B)Z");
    bool result = true;
    try {
        Ref<String> name = String::valueOf(id);
        Arr<Ref<String>> stores = RecordStore::listRecordStores();
        if (stores) {
            for (int32_t k = 0; k < stores->length; ++k) {
                if (stores[k]->equals(name)) {
                    // The old store has to go first because addRecord appends: its records would
                    // otherwise stand in front of the new ones. It also makes the record numbers
                    // start at 1 again, on which a_Ab relies.
                    RecordStore::deleteRecordStore(name);
                    break;
                }
            }
        }
        if (data) {
            Ref<RecordStore> store = RecordStore::openRecordStore(name, true);
            // Data longer than maxRecordBytes is spread over several records, the last one taking
            // the remainder. Empty data leaves a store without records, which reads back as an
            // empty array and not as null.
            for (int32_t offset = 0; offset < data->length; offset += maxRecordBytes) {
                store->addRecord(data, offset, std::min(maxRecordBytes, data->length - offset));
            }
        }
    } catch (const JavaThrow&) {
        result = false;
    }
    return result;
}

Arr<int8_t> s::a_Ab(int32_t id) {
    trace("s.a_Ab(I)[B");
    try {
        Ref<RecordStore> store = RecordStore::openRecordStore(String::valueOf(id), false);
        if (!store) {
            return nullptr;
        }
        int32_t records = store->getNumRecords();
        int32_t total = 0;
        // Record numbers start at 1. The sizes are added up first so that the second loop can copy
        // the records one after another into a single array.
        for (int32_t record = 1; record <= records; ++record) {
            total += store->getRecordSize(record);
        }
        Arr<int8_t> data = newArray<int8_t>(total);
        int32_t offset = 0;
        for (int32_t record = 1; record <= records; ++record) {
            offset += store->getRecord(record, data, offset);
        }
        return data;
    } catch (const JavaThrow&) {
        return nullptr;
    }
}

void s::a_v(int8_t value) {
    trace("s.a_v(B)V");
    // The save writers share saveBuffer and saveCursor; the caller provides a buffer long enough
    // for everything it writes.
    saveBuffer[saveCursor++] = value;
}

void s::a(int16_t value) {
    trace("s.a(S)V");
    // The high byte goes first: 0x1234 is written as 0x12, 0x34.
    saveBuffer[saveCursor++] = static_cast<int8_t>(value >> 8);
    saveBuffer[saveCursor++] = static_cast<int8_t>(value);
}

void s::a_v(char16_t value) {
    trace("s.a_v(C)V");
    saveBuffer[saveCursor++] = static_cast<int8_t>(value >> 8);
    saveBuffer[saveCursor++] = static_cast<int8_t>(value);
}

int8_t s::a_b() {
    trace("s.a_b()B");
    // Values have to be read in the order and with the widths in which they were written, as
    // nothing in the buffer marks them.
    return loadBuffer[loadCursor++];
}

char16_t s::a_c() {
    trace("s.a_c()C");
    // The two bytes are read in separate statements because the order of two increments within one
    // expression is not fixed. The masks keep a byte from 0x80 up from spreading its sign over the
    // other.
    int32_t high = loadBuffer[loadCursor++] & 0xFF;
    int32_t low = loadBuffer[loadCursor++] & 0xFF;
    return static_cast<char16_t>(high << 8 | low);
}

} // namespace j2me

#include "game/s.h"

#include "game/l.h"
#include "runtime/lang/Trace.h"

#if __has_include("game/j.h")
#include "game/j.h"
#else
namespace j2me {
// FIXME: stands in for the sprite image class until its branch is merged.
class j final : public Object {
public:
    void a(Ref<Graphics>, int32_t, int32_t, int32_t) {}
    int16_t a_s = 0;
    int32_t b = 0, c = 0, d = 0, e = 0, f = 0, g = 0, h = 0, i = 0;
};
} // namespace j2me
#endif

namespace j2me {

s::s(Ref<MIDlet> m) {
    midlet = m;
    e(800, 480);
}
s::~s() = default;

void s::clinit() {}
void s::digestStatics(DigestContext&) {}
void s::digestStaticObjects(DigestContext&) {}

void s::paint(Ref<Graphics>) {
    trace("s.paint(Ljavax/microedition/lcdui/Graphics;)V");
}
void s::keyPressed(int32_t) {
    trace("s.keyPressed(I)V");
}
void s::keyReleased(int32_t) {
    trace("s.keyReleased(I)V");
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
void s::hideNotify() {
    trace("s.hideNotify()V");
}
void s::showNotify() {
    trace("s.showNotify()V");
}
void s::run() {
    trace("s.run()V");
}
void s::l(int32_t) {
    trace("s.l(I)V");
}
void s::a_v(int32_t) {
    trace("s.a_v(I)V");
}
void s::m() {
    trace("s.m()V");
}
void s::l() {
    trace("s.l()V");
}
void s::a_v() {
    trace("s.a_v()V");
}
bool s::a(int8_t, int8_t) {
    trace("s.a(BB)Z");
    return false;
}
bool s::a_z(int8_t) {
    trace("s.a_z(B)Z");
    return false;
}
bool s::b(int8_t) {
    trace("s.b(B)Z");
    return false;
}
bool s::c(int8_t) {
    trace("s.c(B)Z");
    return false;
}
void s::e(int32_t, int32_t) {
    trace("s.e(II)V");
}
void s::j(int32_t) {
    trace("s.j(I)V");
}
void s::k(int32_t) {
    trace("s.k(I)V");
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
bool s::c_z() {
    trace("s.c_z()Z");
    return p_z;
}
void s::n() {
    trace("s.n()V");
    q_z = true;
}
void s::b(Ref<Graphics>) {
    trace("s.b(Ljavax/microedition/lcdui/Graphics;)V");
}
void s::a(Ref<Graphics>, Ref<String>, int32_t, int32_t, int32_t) {
    trace("s.a(Ljavax/microedition/lcdui/Graphics;Ljava/lang/String;III)V");
}
Ref<j2me::j> s::a_Lj(char16_t) {
    trace("s.a_Lj(C)Lj;");
    return nullptr;
}
void s::a(Arr<Ref<j2me::j>>) {
    trace("s.a([Lj;)V");
}
int32_t s::a(Arr<char16_t>, int32_t, int32_t) {
    trace("s.a([CII)I");
    return 0;
}
int32_t s::a_i(char16_t) {
    trace("s.a_i(C)I");
    return 0;
}
int32_t s::a_i() {
    trace("s.a_i()I");
    return 0;
}
Ref<String> s::a(Ref<String> t, Ref<String>, Ref<String>) {
    trace("s.a(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)Ljava/lang/String;");
    return t;
}
int32_t s::a(Ref<String>, int32_t dflt) {
    trace("s.a(Ljava/lang/String;I)I");
    return dflt;
}
void s::h(int32_t) {
    trace("s.h(I)V");
}
Ref<String> s::a_LString(int32_t) {
    trace("s.a_LString(I)Ljava/lang/String;");
    return nullptr;
}
void s::i(int32_t) {
    trace("s.i(I)V");
}
int32_t s::a_i(int32_t) {
    trace("s.a_i(I)I");
    return 0;
}
bool s::a_z() {
    trace("s.a_z()Z");
    return false;
}
void s::j() {
    trace("s.j()V");
}
void s::a_v(int32_t, int32_t, int32_t, int32_t) {
    trace("s.a_v(IIII)V");
}
void s::c(int32_t, int32_t) {
    trace("s.c(II)V");
}
void s::b(int32_t, int32_t, int32_t) {
    trace("s.b(III)V");
}
void s::d(int32_t, int32_t) {
    trace("s.d(II)V");
}
void s::c(int32_t, int32_t, int32_t) {
    trace("s.c(III)V");
}
void s::a(Ref<Graphics>, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {
    trace("s.a(Ljavax/microedition/lcdui/Graphics;IIIIIII)V");
}
void s::a(Ref<Image>, int32_t, int32_t, int32_t, int32_t, Ref<Graphics>, int32_t, int32_t) {
    trace("s.a(Ljavax/microedition/lcdui/Image;IIIILjavax/microedition/lcdui/Graphics;II)V");
}
void s::a(Arr<int32_t>, int32_t) {
    trace("s.a([II)V");
}
int32_t s::a(Arr<int32_t>, int32_t hi, int32_t) {
    trace("s.a([III)I");
    return hi + 1;
}
void s::a(int32_t, bool) {
    trace("s.a(IZ)V");
}
void s::k() {
    trace("s.k()V");
    j_z = true;
}
void s::b_v(int32_t) {
    trace("s.b_v(I)V");
}
bool s::a(Ref<String>) {
    trace("s.a(Ljava/lang/String;)Z");
    return false;
}
bool s::b(Ref<String>) {
    trace("s.b(Ljava/lang/String;)Z");
    return false;
}
void s::digest(DigestContext&) {}
bool s::a(int32_t, Arr<int8_t>) {
    trace("s.a(I[B)Z");
    return false;
}
Arr<int8_t> s::a_Ab(int32_t) {
    trace("s.a_Ab(I)[B");
    return nullptr;
}
void s::a(Arr<int8_t>) {
    trace("s.a([B)V");
}
void s::a_v(int8_t) {
    trace("s.a_v(B)V");
}
void s::a(int16_t) {
    trace("s.a(S)V");
}
void s::a_v(char16_t) {
    trace("s.a_v(C)V");
}
int8_t s::a_b() {
    trace("s.a_b()B");
    return 0;
}
char16_t s::a_c() {
    trace("s.a_c()C");
    return 0;
}

} // namespace j2me

#include "game/l.h"

#include "game/s.h"
#include "runtime/lang/Trace.h"

namespace j2me {

l::l(Ref<s> owner) : a_Ls(std::move(owner)) {}
l::~l() = default;

void l::clinit() {
    volume = 70;
}
void l::digestStatics(DigestContext& d) {
    d.add("volume", volume);
}
void l::digestStaticObjects(DigestContext&) {}

void l::a_v() {
    trace("l.a_v()V");
}
bool l::a_z() {
    trace("l.a_z()Z");
    return false;
}
void l::a(bool) {
    trace("l.a(Z)V");
}
void l::a(int32_t, int32_t, int32_t, int32_t) {
    trace("l.a(IIII)V");
}
void l::b(int32_t) {
    trace("l.b(I)V");
}
void l::a_v(int32_t) {
    trace("l.a_v(I)V");
}
void l::b() {
    trace("l.b()V");
}
void l::digest(DigestContext&) {}
Ref<Player> l::a_LPlayer(int32_t) {
    trace("l.a_LPlayer(I)Ljavax/microedition/media/Player;");
    return nullptr;
}
Ref<String> l::contentType(int32_t) {
    return literal(u"audio/midi");
}

} // namespace j2me

/*
 * Turns sound resource ids into players kept by slot, and starts one of them on request. A slot
 * has to be loaded with a(slot, id, ...) before a_v(slot) can start it, and starting also needs
 * a_z() to hold. b_i and a_LPlayer_ remember the current slot and player until b() clears them.
 * Exceptions thrown while making, starting or stopping a player are swallowed, so a failing sound
 * does not interrupt the game.
 */
#include "game/l.h"

#include "game/format/FrameTable.h"
#include "game/format/Resources.h"
#include "game/r.h"
#include "game/s.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

namespace {
constexpr int32_t slotCount = 5;
}

l::l(Ref<s> owner) {
    a_Ls = owner;
    a_i = slotCount;
    a_z_ = false;
    b_i = -1;
    c = -1;
    a_Ai = newArray<int32_t>(slotCount);
    b_Ai = newArray<int32_t>(slotCount);
    a_ALPlayer = newArray<Ref<Player>>(slotCount);
    a_LPlayer_ = nullptr;
    // Owner and manager now refer to each other; n drops its side in life-cycle event 3.
    owner->a_Ll = Ref<l>::retain(this);
}

l::l(BlankObject) {}

l::~l() = default;

VP_DEFINE_STATICS(l)

void l::digest(DigestContext& d) {
    digestFields(*this, d);
}

Ref<String> l::contentType(int32_t typeCode) {
    switch (typeCode) {
    case format::entry::wave:
        return literal(u"audio/x-wav");
    case format::entry::mp3:
        return literal(u"audio/mpeg");
    case format::entry::amr:
        return literal(u"audio/amr");
    case format::entry::toneSequence:
        return literal(u"audio/x-tone-seq");
    case format::entry::iMelody:
        return literal(u"audio/imelody");
    default:
        return literal(u"audio/midi");
    }
}

Ref<Player> l::a_LPlayer(int32_t id) {
    trace("l.a_LPlayer(I)Ljavax/microedition/media/Player;");
    try {
        Arr<int8_t> bytes = r::b(id);
        int32_t typeCode = r::entryTypes[format::entryOf(id)];
        Ref<Player> player = Manager::createPlayer(make<ByteArrayInputStream>(bytes), contentType(typeCode));
        // A media player hands out controls only once it is realized, so the state is raised
        // before getControl.
        if (player->getState() < Player::REALIZED) {
            player->state = Player::REALIZED;
        }
        Ref<Control> control = player->getControl(literal(u"VolumeControl"));
        if (control) {
            cast<VolumeControl>(control)->level = std::clamp(volume, 0, 100);
        }
        return player;
    } catch (const JavaThrow&) {
        return nullptr;
    }
}

void l::a(int32_t slot, int32_t id, int32_t, int32_t) {
    trace("l.a(IIII)V");
    if (a_z_) {
        return;
    }
    if (a_ALPlayer[slot]) {
        b(slot);
    }
    a_Ai[slot] = -1;
    // a_v(slot) compares these values: a slot never loaded holds 0 and cannot displace a current
    // one with 1, while equal values let the newcomer through.
    b_Ai[slot] = 1;
    a_ALPlayer[slot] = a_LPlayer(id);
}

bool l::a_z() {
    trace("l.a_z()Z");
    return !a_z_ && a_Ls->j_z;
}

void l::a_v(int32_t slot) {
    trace("l.a_v(I)V");
    if (!a_z()) {
        return;
    }
    if (b_i >= 0 && b_Ai[slot] < b_Ai[b_i]) {
        return;
    }
    // Cleared first, so that an empty slot leaves no slot current.
    b_i = -1;
    Ref<Player> player = a_ALPlayer[slot];
    if (player) {
        try {
            player->loopCount = a_Ai[slot];
            player->start();
            a_LPlayer_ = player;
        } catch (const JavaThrow&) {
        }
        b_i = slot;
    }
}

void l::b() {
    trace("l.b()V");
    if (a_LPlayer_) {
        if (a_LPlayer_->getState() == Player::STARTED) {
            try {
                a_LPlayer_->stop();
            } catch (const JavaThrow&) {
            }
        }
        a_LPlayer_ = nullptr;
    }
    b_i = -1;
    c = -1;
}

void l::b(int32_t slot) {
    trace("l.b(I)V");
    if (slot == -1) {
        for (int32_t k = 0; k < a_i; ++k) {
            b(k);
        }
        return;
    }
    // Stopping before closing keeps b_i from naming a slot whose player is gone.
    if (slot == b_i) {
        b();
    }
    Ref<Player> player = a_ALPlayer[slot];
    if (player) {
        player->close();
        a_ALPlayer[slot] = nullptr;
    }
}

void l::a_v() {
    trace("l.a_v()V");
    if (!a_z_) {
        // No method here resets this flag, so later loads and starts are ignored.
        a_z_ = true;
        b(-1);
    }
}

void l::a(bool) {
    trace("l.a(Z)V");
    if (!a_z()) {
        b();
        a_Ls->j_z = true;
        a_Ls->k();
    }
}

} // namespace j2me

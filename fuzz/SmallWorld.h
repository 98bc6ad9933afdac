#pragma once
// A small play world for the fuzz targets that run game code: a floor of 80 cells of 24 pixels,
// the player standing on it with a one-frame bank, texts that are all empty, the play screen in
// front. Enough for a level script or an enemy's behaviour to run every branch without any of the
// game's data.
#include "game/a.h"
#include "game/c.h"
#include "game/d.h"
#include "game/f.h"
#include "game/g.h"
#include "game/n.h"
#include "game/q.h"
#include "game/s.h"
#include "runtime/lang/Exceptions.h"
#include "runtime/lang/Streams.h"
#include "runtime/rms/StoreFiles.h"
#include "tests/game/NoMidlet.h"
#include "tools/datakit/AnimationBank.h"

#include <cstring>

namespace fuzzworld {

constexpr int32_t cell = 24;
constexpr int32_t floorRow = 15;
constexpr int32_t floorY = floorRow * cell;

class EmptyTextCanvas final : public j2me::n {
public:
    EmptyTextCanvas() : n(j2me::make<gametest::NoMidlet>()) {}
    j2me::Ref<j2me::String> a_LString(int32_t) override { return j2me::make<j2me::String>(std::u16string()); }
};

// A bank of `animations` repeating one-step animations over one frame with a body box.
inline j2me::Ref<j2me::g> bankOf(int animations) {
    datakit::AnimationBank bank;
    datakit::BankFrame body;
    body.parts = {{0, 0, 0, 0}};
    body.boxes = {{-15, -50, 30, 50, 0}};
    bank.frames = {body};
    bank.animations.assign(animations, datakit::Animation{-1, {datakit::AnimationStep{100, 0, 0, 0, 0, 0}}});
    const datakit::Bytes encoded = datakit::encodeAnimationBank(bank).value();
    j2me::Arr<int8_t> bytes = j2me::newArray<int8_t>(static_cast<int32_t>(encoded.size()));
    std::memcpy(bytes->data(), encoded.data(), encoded.size());
    j2me::Ref<j2me::g> read = j2me::make<j2me::g>();
    read->read(j2me::make<j2me::DataInputStream>(j2me::make<j2me::ByteArrayInputStream>(bytes)));
    return read;
}

// A fresh world with the player at x = 200 on the floor; the canvas to run it on.
inline j2me::Ref<EmptyTextCanvas> freshWorld() {
    using namespace j2me;
    // A level's end saves the progress record: in memory, never in the working folder.
    static MemoryStoreFiles stores;
    stores.memoryStores.clear();
    setStoreFiles(&stores);
    s::clinit();
    n::clinit();
    f::a();
    Ref<EmptyTextCanvas> canvas = make<EmptyTextCanvas>();
    canvas->a_Ac = newArray<char16_t>(300);
    canvas->c_Ab = newArray<int8_t>(1);
    n::layout(800, 480);
    n::screen = 6;
    n::dt = n::dtWorld = 20;
    n::level = 3;
    n::tileWidth = cell;
    n::tileHeight = cell;
    n::comboLength = 3;
    n::attackPower = 80;
    q::reset(80, 20, cell, cell);
    for (int32_t column = 0; column < 80; ++column) {
        q::setCell(column, floorRow, 1);
    }
    Ref<a> player = make<a>();
    player->bank = bankOf(104);
    n::player = player;
    n::startX = 200;
    n::startY = floorY;
    canvas->I();
    n::scriptedActors = newArray<Ref<a>>(4);
    n::scriptedCount = 0;
    n::kindSets = newArray<Ref<d>>(11);
    return canvas;
}

// An enemy of `kind` with `id` standing on the floor at x, in behaviour state 1, as the level
// gives it; it draws with a bank of 50 repeating animations.
inline j2me::Ref<j2me::a> addEnemy(EmptyTextCanvas& canvas, int32_t id, int32_t kind, int32_t x) {
    using namespace j2me;
    Ref<a> enemy = make<a>();
    enemy->kind = static_cast<int8_t>(kind);
    enemy->id = id;
    enemy->active = true;
    static_cast<o&>(*enemy).a(bankOf(50));
    canvas.a(enemy, x, floorY);
    enemy->startX = static_cast<int16_t>(x);
    enemy->startY = static_cast<int16_t>(floorY);
    enemy->initialiseEnemy(n::level);
    n::scriptedActors[n::scriptedCount++] = enemy;
    canvas.d(enemy);
    canvas.c(enemy, 1);
    canvas.a(enemy, 0);
    return enemy;
}

// Runs `ticks` play ticks; a Java exception ends the run, as it would end the game's thread.
inline void play(EmptyTextCanvas& canvas, int32_t ticks) {
    try {
        for (int32_t k = 0; k < ticks; ++k) {
            canvas.v();
        }
    } catch (const j2me::JavaThrow&) {
    }
}

} // namespace fuzzworld

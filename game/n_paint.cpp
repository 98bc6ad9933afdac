// The game canvas n: the play screen's picture. The world (layers, actors, the player, effects)
// in world coordinates between the two HUD strips, then the overlay in screen coordinates:
// counters, the veyralust banner, the flash, the HUD strips with the meter and the health bar, the
// cut-scene bars and the dialog. Every actor is a group of its own for the in-between pictures:
// each is bracketed by PortConfig.actor and PortConfig.world, and the overlay is fixed to the
// screen.
#include "game/PortConfig.h"
#include "game/a.h"
#include "game/d.h"
#include "game/e.h"
#include "game/format/Hud.h"
#include "game/format/Input.h"
#include "game/format/Level.h"
#include "game/format/Markers.h"
#include "game/format/Texts.h"
#include "game/g.h"
#include "game/i.h"
#include "game/j.h"
#include "game/m.h"
#include "game/n.h"
#include "game/o.h"
#include "game/t.h"
#include "game/v.h"
#include "runtime/lang/Trace.h"

#include <algorithm>

namespace j2me {

namespace {

constexpr int32_t arenaLevel = format::level::arena;
constexpr int32_t topStripHeight = 23;
constexpr int32_t bottomStripHeight = 32;
constexpr int32_t hudX = 280; // where the banner icon and the health bar sit on the bottom strip
constexpr int32_t meterMax = 500;
constexpr int32_t meterTipY = 12;
constexpr int32_t anchorTopLeft = format::anchor::topLeft;
constexpr int32_t anchorBaselineRight = format::anchor::baselineRight;
constexpr int32_t pageLines = 5;
constexpr int32_t bannerReadyAnimation = format::hud::bannerReady;

// HUD sprites by their animation in the HUD bank.
enum HudSprite {
    topStrip = format::hud::topStrip,
    bottomStrip = format::hud::bottomStrip,
    meterEmpty = format::hud::meterEmpty,
    meterFull = format::hud::meterFull,
    meterActive = format::hud::meterActive,
    meterTip = format::hud::meterTip,
    portraitFrame = format::hud::portraitFrame,
    indicator = format::hud::indicator,
    readyMarker = format::hud::readyMarker,
    healthFrame = format::hud::healthFrame,
    bottomMarker = format::hud::bottomMarker,
    bigBanner = format::hud::bigBanner,
    finishingMarker = format::hud::finishingMarker,
    moreMarker = format::hud::moreMarker,
    barEdgeTop = format::hud::barEdgeTop,
    barEdgeBottom = format::hud::barEdgeBottom
};

// HUD images: the health segment, the empty bar (its anchor is where the segments start) and the
// bar's end (its anchor x is where a full bar ends).
constexpr int32_t segmentImage = format::hud::healthSegment, barStartImage = format::hud::healthStart;
constexpr int32_t barEndImage = format::hud::healthEnd;

j2me::o* hudSprite(int32_t animation) {
    if (!n::hudSprites || animation >= n::hudSprites->length) {
        return nullptr;
    }
    return n::hudSprites[animation].get();
}

j2me::j* hudImage(int32_t number) {
    if (!n::hudSet || !n::hudSet->images || number >= n::hudSet->images->length) {
        return nullptr;
    }
    return n::hudSet->images[number].get();
}

// Draws a HUD sprite's current frame at (x, y).
void drawHud(Ref<Graphics> g, int32_t animation, int32_t x, int32_t y) {
    if (j2me::o* sprite = hudSprite(animation)) {
        sprite->a(g, x, y, 0);
    }
}

// Repeats a HUD sprite from x = 0 in steps of its width until the width is covered.
void repeatAcross(Ref<Graphics> g, int32_t animation, int32_t y) {
    j2me::o* sprite = hudSprite(animation);
    if (!sprite) {
        return;
    }
    int32_t step = sprite->c_i(0);
    if (step <= 0) {
        return;
    }
    for (int32_t x = 0; x < n::W; x += step) {
        sprite->a(g, x, y, 0);
    }
}

// An opaque black cover of a rectangle, drawn as two triangles through the canvas base.
void cover(n& canvas, Ref<Graphics> g, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) {
        return;
    }
    g->setColor(0);
    canvas.j2me::s::a(g, x, y, x + width, y, x, y + height, 128);
    canvas.j2me::s::a(g, x + width, y, x + width, y + height, x, y + height, 128);
}

// The mesh colour of an enemy's glow by its kind and, for kind 6, its animation.
uint32_t overlayColour(const a& enemy) {
    if (enemy.kind == 3) {
        return 0xE03763D1u;
    }
    if (enemy.kind != 6) {
        return 0xC0FFFFFFu;
    }
    switch (enemy.animation) {
    case 35:
    case 36:
    case 39:
    case 41:
    case 42:
        return 0xC0658672u;
    case 3:
    case 43:
    case 46:
        return 0xFF4F1F80u;
    default:
        return 0xC0FFFFFFu;
    }
}

bool glows(int32_t kind) {
    return format::markers::hasGlowingWeapon(kind);
}

} // namespace

void n::paintPlay(Ref<Graphics> g) {
    fitLayerViews();
    g->setClip(0, topStripHeight, W, playHeight - 1);
    g->translate(shakeX, shakeY + 22);
    if (!worldFrozen) {
        paintLayers(g);
    }
    int32_t cameraX = camera ? camera->x : 0;
    int32_t cameraY = camera ? camera->y : 0;
    g->translate(-cameraX, -cameraY);
    PortConfig::world();
    paintWorldActors(g);
    // The covers and the black of a finishing move lie on the screen, not in the world.
    PortConfig::screen();
    g->translate(cameraX - shakeX, cameraY - shakeY - 22);
    paintVeyralustCovers(g);
    g->translate(shakeX - cameraX, shakeY + 22 - cameraY);
    PortConfig::world();
    paintFront(g);
    g->translate(cameraX - shakeX, cameraY - shakeY - 22);
    PortConfig::screen();
    paintOverlay(g);
}

// The actor lists behind the player, each from its last actor to its first.
void n::paintWorldActors(Ref<Graphics> g) {
    paintActorList(g, ambientActors.get(), ambientCount);
    paintActorList(g, thirdActors.get(), thirdCount);
    paintActorList(g, switches.get(), switchCount);
    paintActorList(g, doors.get(), doorCount);
    paintActorList(g, secondActors.get(), secondCount);
    paintActorList(g, blocks.get(), blockCount);
    paintActorList(g, projectiles.get(), projectileCount);
    paintActorList(g, fourthActors.get(), fourthCount);
    for (int32_t k = scriptedCount - 1; k >= 0; --k) {
        // The finishing move's partner is drawn with the player.
        if (scriptedActors[k] && scriptedActors[k].get() != partner.get().get()) {
            paintEnemy(g, scriptedActors[k]);
        }
    }
}

void n::paintVeyralustCovers(Ref<Graphics> g) {
    bool banner = veyralustPhase >= 1 && veyralustPhase <= 3;
    if (banner) {
        j2me::o* picture = hudSprite(bigBanner);
        int32_t bannerHeight = picture ? picture->d_i(0) : 0;
        int32_t bandTop = halfH - bannerHeight / 2;
        cover(*this, g, 0, 0, W, bandTop);
        cover(*this, g, 0, bandTop + bannerHeight, W, H_ - bottomStripHeight - bandTop - bannerHeight);
    } else if (veyralustPhase == 4) {
        cover(*this, g, 0, 0, W, H_);
    }
    if (worldFrozen && !banner) {
        g->setColor(0xFF000000u);
        g->fillRect(-10, 0, W + 20, H_);
    }
}

// The player with the finishing move's partner, the pickups and the effects, in front of the world.
void n::paintFront(Ref<Graphics> g) {
    if (worldFrozen && partner) {
        paintEnemy(g, partner.get());
    }
    if (player && player->bank) {
        PortConfig::actor(player.get());
        static_cast<j2me::o&>(*player.get()).a(g);
        if (playerMesh) {
            int32_t frame = player->d();
            playerMesh->a(g, Ref<j2me::s>::retain(this), frame, player->x, player->y, player->transform,
                          trailColour());
        }
        PortConfig::world();
    }
    if (!worldFrozen && partner) {
        paintEnemy(g, partner.get());
    }
    paintPickups(g);
    paintEffects(g);
}

// The hit effects, then the scripts' effects.
void n::paintEffects(Ref<Graphics> g) {
    for (int32_t k = 0; hitEffects && k < hitEffectCount; ++k) {
        Ref<j2me::a> effect = hitEffects[k];
        PortConfig::actor(effect);
        static_cast<j2me::o&>(*effect).a(g);
        PortConfig::world();
    }
    for (int32_t k = 0; effects && k < effectCount && k < effects->length; ++k) {
        Ref<j2me::o> effect = effects[k];
        if (!effect || !effect->bank) {
            continue;
        }
        PortConfig::actor(effect);
        effect->a(g);
        PortConfig::world();
    }
}

// The player's weapon trail: white, or in the veyralust mode the mode's colour.
int32_t n::trailColour() {
    bool veyralust = veyralustPhase == 5 || veyralustPhase == 6;
    uint32_t colour = !veyralust ? 0xC0FFFFFFu : greenVeyra ? 0xA000FF00u : 0xA0FF0000u;
    return static_cast<int32_t>(colour);
}

// An enemy shows while its position lies in the view, with its glow and its finishing marker.
void n::paintEnemy(Ref<Graphics> g, Ref<j2me::a> enemy) {
    int32_t cameraX = camera ? camera->x : 0;
    int32_t cameraY = camera ? camera->y : 0;
    if (!enemy || !enemy->bank || enemy->x < cameraX || enemy->x >= cameraX + W || enemy->y < cameraY ||
        enemy->y >= cameraY + playHeight) {
        return;
    }
    PortConfig::actor(enemy);
    static_cast<j2me::o&>(*enemy).a(g);
    paintEnemyOverlay(g, *enemy);
    paintFinishingMarks(g, *enemy);
    PortConfig::world();
}

void n::paintEnemyOverlay(Ref<Graphics> g, j2me::a& enemy) {
    if (!glows(enemy.kind) || !kindMeshes || !kindMeshes[enemy.kind]) {
        return;
    }
    int32_t frame = enemy.d();
    kindMeshes[enemy.kind]->a(g, Ref<j2me::s>::retain(this), frame, enemy.x, enemy.y, enemy.transform,
                              static_cast<int32_t>(overlayColour(enemy)));
}

// A weakened enemy shows the finishing marker above it (not during cut-scenes), and the partner
// of a finishing move the prompt to press.
void n::paintFinishingMarks(Ref<Graphics> g, j2me::a& enemy) {
    int32_t markY = enemy.y - 4 * tileHeight;
    bool isPartner = partner && partner.get().get() == &enemy;
    int32_t behaviour = behaviourStateOf(enemy);
    if (!cutscene && enemy.health >= 1 && enemy.lowHealth && !isPartner && behaviour != 10 &&
        behaviour != 29) {
        drawHud(g, finishingMarker, enemy.x, markY);
    }
    if (isPartner && worldFrozen && !finishSucceeded && !finishFailed && promptSprite) {
        promptSprite->a(g, enemy.x, markY, 0);
    }
}

// The layers from the back to the front; where they leave part of the play area uncovered, it is
// cleared first.
void n::paintLayers(Ref<Graphics> g) {
    if (layerCount == 0 || !layers[layerCount - 1] || layers[layerCount - 1]->viewWidth < W ||
        layers[layerCount - 1]->viewHeight < playHeight) {
        g->setColor(0);
        g->fillRect(0, 0, W, playHeight);
    }
    for (int32_t k = layerCount - 1; k >= 0; --k) {
        if (layers[k]) {
            layers[k]->renderer->a(g);
        }
    }
}

void n::paintActorList(Ref<Graphics> g, const Arr<Ref<j2me::a>>& list, int32_t count) {
    for (int32_t k = count - 1; k >= 0; --k) {
        if (list[k]) {
            a(g, list[k]);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The overlay, in screen coordinates

void n::paintOverlay(Ref<Graphics> g) {
    paintIndicator(g);
    j2me::s::b(g);
    paintCounters(g);
    paintBanner(g);
    if (flashToggle) {
        g->setColor(static_cast<uint32_t>(flashColour) | 0xFF000000u);
        g->fillRect(0, topStripHeight, W, playHeight - 1);
    }
    paintTopStrip(g);
    paintBars(g);
    paintDialog(g);
    paintBottomStrip(g);
}

// The indicator shows over the player's head while it stands in a marked zone (type 16 with its
// flag set).
void n::paintIndicator(Ref<Graphics> g) {
    if (!player || !camera) {
        return;
    }
    const j2me::a& p = *player.get();
    int32_t x = p.x - camera->x;
    int32_t y = p.y - camera->y + 22;
    if (x < 0 || x >= W || y < topStripHeight || y >= H_ - bottomStripHeight) {
        return;
    }
    for (int32_t k = 0; k < zoneCount; ++k) {
        bool inside = zoneFlags[k] && p.rectLeft + p.width >= zoneX[k] &&
                      p.rectLeft <= zoneX[k] + zoneWidth[k] && p.rectTop <= zoneY[k] + zoneHeight[k] &&
                      p.rectTop + p.height >= zoneY[k];
        if (inside) {
            drawHud(g, indicator, x, y - p.height - 4);
            return;
        }
    }
}

void n::paintCounters(Ref<Graphics> g) {
    if (comboShown > 1 && comboTime > 0) {
        j2me::s::a(bodyFont.get());
        Ref<String> count = concat(String::valueOf(comboShown), j2me::s::a_LString(format::text::hits));
        j2me::s::a(g, count, W - 1, H_ - tileHeight - 32, anchorBaselineRight);
    }
    if (arenaLocked && arenaCounterShown) {
        j2me::s::a(headingFont.get());
        Ref<String> defeated = String::valueOf(arenaTotal - arenaRemaining);
        Ref<String> counter = concat(concat(defeated, literal(u"/")), String::valueOf(arenaTotal));
        j2me::s::a(g, counter, halfW + 3, 52, anchorBaselineRight);
    }
    if (level == arenaLevel && arenaScoreText) {
        j2me::s::a(headingFont.get());
        j2me::s::a(g, arenaScoreText.get(), W, 52, anchorBaselineRight);
    }
}

// The veyralust banner of phases 1 to 3: a black band across the screen with white edges, the
// banner sliding along it.
void n::paintBanner(Ref<Graphics> g) {
    j2me::o* picture = hudSprite(bigBanner);
    if (veyralustPhase < 1 || veyralustPhase > 3 || W <= 240 || !picture) {
        return;
    }
    int32_t height = picture->d_i(0);
    int32_t top = halfH - height / 2;
    g->setColor(0xFF000000u);
    g->fillRect(0, top, W, height);
    picture->a(g, bannerSlideX, halfH, 0);
    g->setColor(0xFFFFFFFFu);
    g->drawLine(0, top, W, top);
    g->drawLine(0, top + height - 1, W, top + height - 1);
}

void n::paintTopStrip(Ref<Graphics> g) {
    repeatAcross(g, topStrip, 0);
    paintMeter(g);
}

// The veyralust meter: the full meter up to the filled length, the empty one after it, and the tip
// marker, which moves to the filled length after it is drawn (the next paint shows it there).
void n::paintMeter(Ref<Graphics> g) {
    j2me::o* empty = hudSprite(meterEmpty);
    bool activeMode = veyralustPhase == 5 || veyralustPhase == 6;
    j2me::o* full = hudSprite(activeMode ? meterActive : meterFull);
    if (!empty || !full) {
        return;
    }
    j2me::g& bank = *empty->bank;
    int32_t frame = empty->d();
    int32_t room = 4 * (bank.frameFirstPart[frame + 1] - bank.frameFirstPart[frame]);
    Arr<int32_t> parts = newArray<int32_t>(std::max(room, 8));
    if (empty->a(parts) < 2) {
        return;
    }
    int32_t meterLeft = parts[1];
    int32_t span = parts[5] - parts[1];
    int32_t filled = std::min(veyralustMeter, meterMax) * span / meterMax;
    int32_t edge = meterLeft + halfW + filled;
    g->setClip(0, 0, edge, H_);
    full->a(g, halfW, 0, 0);
    g->setClip(edge, 0, W - edge, H_);
    empty->a(g, halfW, 0, 0);
    j2me::s::b(g);
    if (j2me::o* tip = hudSprite(meterTip)) {
        tip->a(g);
        tip->c_v(edge);
        tip->d_v(meterTipY);
    }
}

// The cut-scene bars, black, with their decorated inner edges.
void n::paintBars(Ref<Graphics> g) {
    if (topBar <= 0 && bottomBar <= 0) {
        return;
    }
    int32_t bottomEdge = H_ - bottomBar - bottomStripHeight;
    g->setColor(0xFF000000u);
    g->fillRect(0, 0, W, topBar);
    g->fillRect(0, bottomEdge, W, bottomBar);
    j2me::o* upper = hudSprite(barEdgeTop);
    j2me::o* lower = hudSprite(barEdgeBottom);
    int32_t step = upper ? upper->c_i(0) : 0;
    for (int32_t x = 0; step > 0 && x < W; x += step) {
        if (topBar > 0) {
            upper->a(g, x, topBar, 0);
        }
        if (bottomBar > 0 && lower) {
            lower->a(g, x, bottomEdge, 0);
        }
    }
}

// The dialog on the top bar: the speaker's portrait in its frame and the page's lines, the line
// being typed showing only its typed characters, and a marker when the text goes on.
void n::paintDialog(Ref<Graphics> g) {
    if ((barPhase != 2 && barPhase != 3) || !dialogBox) {
        return;
    }
    j2me::t& box = *dialogBox.get();
    j2me::s::a(bodyFont.get());
    int32_t x = 10;
    if (dialogSpeaker >= 0) {
        if (j2me::j* portrait = hudImage(dialogSpeaker)) {
            portrait->a(g, 10, 10, 0);
        }
        drawHud(g, portraitFrame, 10, 10);
        x = 52;
    }
    int32_t lineHeight = box.b();
    int32_t lineCount = box.a_i();
    for (int32_t k = 0; k < dialogLines && dialogFirstLine + k < lineCount; ++k) {
        Ref<String> line = box.a_LString(dialogFirstLine + k);
        bool typing = barPhase == 2 && k == dialogLines - 1;
        if (typing) {
            line = line->substring(0, std::clamp(dialogTyped, 0, line->length()));
        }
        j2me::s::a(g, line, x, 6 + k * lineHeight, anchorTopLeft);
    }
    if (dialogFirstLine + pageLines < lineCount) {
        drawHud(g, moreMarker, W - 20, topBar - 12);
    }
}

// The bottom strip: its pieces, the marker and the health bar's frame, the veyralust icon with its
// ready marker, and the health segments.
void n::paintBottomStrip(Ref<Graphics> g) {
    repeatAcross(g, bottomStrip, H_ - bottomStripHeight);
    drawHud(g, bottomMarker, hudX, H_ - bottomStripHeight);
    drawHud(g, healthFrame, hudX, H_);
    g->setClip(0, H_ - 31, W, 32);
    if (veyralustBanner) {
        veyralustBanner->a(g, hudX, H_ - 31, 0);
        if (veyralustBanner->animation == bannerReadyAnimation) {
            drawHud(g, readyMarker, hudX, H_ - 31);
        }
    }
    j2me::s::b(g);
    paintHealth(g);
}

void n::paintHealth(Ref<Graphics> g) {
    j2me::j* segment = hudImage(segmentImage);
    j2me::j* start = hudImage(barStartImage);
    j2me::j* end = hudImage(barEndImage);
    if (!segment || !start || !end || !player || player->maxHealth <= 0) {
        return;
    }
    int32_t spacing = segment->i + 1;
    int32_t segments = (end->a_s - start->a_s) * std::max(0, player->health) / (spacing * player->maxHealth);
    for (int32_t k = 0; k < segments; ++k) {
        segment->a(g, start->a_s + hudX + k * spacing, start->b + H_, 0);
    }
}

} // namespace j2me

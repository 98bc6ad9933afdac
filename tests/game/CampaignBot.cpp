// Plays the demo campaign from a fresh save to its end in the real game and writes the keys it
// pressed as a key script of the replay program ("TICK + CODE" / "TICK - CODE"), so that the replay
// checker can run the same campaign tick for tick. It steers by looking at the game: it runs
// right, jumps over gaps and onto steps, climbs ledges it catches, confirms dialog, skips the
// level intros and takes the upgrade screens. Enemies that fight (those with a behaviour table) it
// fights when they stand in its way: it turns to them, swings, holds a block while their blows come,
// presses down next to a weakened one and answers the finishing prompts; one it cannot hurt for a
// while it leaves behind. After every won level it prints the saved progress
// record: "won LEVEL tick TICK unlocked U combo C power P". Then it chooses the arena from the main
// menu, fights there until the bout ends, leaves the results screen and prints the saved best score:
// "arena tick TICK best B". DIGESTS_OUT gets the game digest after
// every tick in the replay program's trace form ("TICK DIGEST SCREEN"), so that a replay of the
// keys can be compared with this run.
//
// At the end it prints what the fights came to: "fights died KINDS finished F missed M pickups P
// phases B", the kinds of the enemies that fell, the finishing moves met and missed (it misses every
// third on purpose), the energy pickups collected and the phases the bosses lost.
//
// usage: campaign_bot KEYS_OUT DIGESTS_OUT [TICK_LIMIT [DATA_FOLDER]]; exit 0 when the campaign
// reached its end.

#include "game/GameDigest.h"
#include "game/a.h"
#include "game/n.h"
#include "game/q.h"
#include "game/u.h"
#include "runtime/bridge/Bridge.h"
#include "runtime/lang/Digest.h"
#include "tests/game/GameRig.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace veyratest;
using j2me::n;
using j2me::q;
using j2me::Ref;

constexpr int32_t cell = 24;
constexpr int32_t screenUpgrade = 14, screenResults = 18;
constexpr int32_t arenaLevel = 10;

struct Player {
    int32_t x = 0, y = 0, state = -1;
};

int32_t digestField(const std::vector<std::string>& lines, const std::string& field) {
    std::string prefix = field + "=";
    for (const std::string& line : lines) {
        if (line.rfind(prefix, 0) == 0) {
            return static_cast<int32_t>(std::stoll(line.substr(prefix.size())));
        }
    }
    return -1;
}

Player readPlayer() {
    Player p;
    if (n::player.get() == nullptr) {
        return p;
    }
    std::vector<std::string> lines;
    j2me::DigestContext context;
    context.lines = &lines;
    n::player.get()->digest(context);
    p.x = static_cast<int16_t>(digestField(lines, "x"));
    p.y = static_cast<int16_t>(digestField(lines, "y"));
    p.state = digestField(lines, "state");
    return p;
}

bool solid(int32_t column, int32_t row) {
    return (q::flagsAt(column, row) & 1) != 0;
}

bool grounded(int32_t state) {
    return state == 0 || state == 1 || state == 2 || state == 4 || state == 5 || state == 100 ||
           state == 93 || state == 19 || state == 21;
}

// Ground within four rows below any of the next three columns in direction `dir`.
bool groundAhead(int32_t column, int32_t row, int32_t dir) {
    for (int32_t c = column; c != column + 4 * dir; c += dir) {
        for (int32_t r = row; r <= row + 4; ++r) {
            if (solid(c, r)) {
                return true;
            }
        }
    }
    return false;
}

bool hanging(int32_t state) {
    return state == 34 || state == 35 || state == 40 || state == 41;
}

// ---- Fighting ----

// How near a foe must be to be fought: within reach of the player's blows, on its row.
constexpr int32_t reachX = 3 * cell - 8;
constexpr int32_t reachY = cell;
// Ticks it swings at one foe without hurting it before it leaves that foe behind.
constexpr int32_t patienceTicks = 150;
// A boss bars the way out, so the bot keeps at it for longer.
constexpr int32_t bossPatienceTicks = 1200;
// Ticks without hurting a foe after which it leaps over the foe to strike from behind (a blocking
// foe turns only its front), and again every so often after.
constexpr int32_t vaultAfterTicks = 60;
constexpr int32_t vaultEveryTicks = 100;
constexpr int32_t vaultTicks = 30;

bool boss(const j2me::a& e) {
    return e.kind == 6 || e.kind == 8 || e.kind == 10;
}

// An enemy whose table leads nowhere (an empty table resource) stands idle and harmless.
bool fightsBack(const j2me::a& e) {
    if (e.kind == 5 || e.kind == 7 || e.kind == 9 || !e.behaviour || !e.behaviour->a_AAb) {
        return false;
    }
    const j2me::Arr<j2me::Arr<int8_t>>& table = e.behaviour->a_AAb;
    for (int32_t row = 0; row < table->length; ++row) {
        for (int32_t column = 0; table[row] && column < table[row]->length; ++column) {
            if (table[row][column] > 0) {
                return true;
            }
        }
    }
    return false;
}

// The nearest foe within reach that still stands and has not worn out the bot's patience.
j2me::a* foeInReach(const Player& p, const std::map<const j2me::a*, int32_t>& given) {
    j2me::a* nearest = nullptr;
    int32_t nearestDx = reachX + 1;
    for (int32_t k = 0; n::scriptedActors && k < n::scriptedCount; ++k) {
        j2me::a* e = n::scriptedActors[k].get();
        if (e == nullptr || !e->active || e->health <= 0 || !fightsBack(*e)) {
            continue;
        }
        auto found = given.find(e);
        if (found != given.end() && found->second > (boss(*e) ? bossPatienceTicks : patienceTicks)) {
            continue;
        }
        int32_t dx = std::abs(e->x - p.x), dy = std::abs(e->y - p.y);
        if (dx < nearestDx && dy < reachY) {
            nearest = e;
            nearestDx = dx;
        }
    }
    return nearest;
}

// The key of the finishing prompt the game shows (0 up, 1 down, 2 left, 3 right, 4 fire).
int32_t promptKey() {
    const int32_t keys[] = {keyUp, keyDown, keyLeft, keyRight, keyFire};
    int32_t shown = n::promptSprite ? n::promptSprite.get()->animation : -1;
    return shown >= 0 && shown < 5 ? keys[shown] : 0;
}

// What the fights came to, gathered tick by tick from the game's state.
class FightLog {
public:
    void observe() {
        std::map<const j2me::a*, Foe> now;
        for (int32_t k = 0; n::scriptedActors && k < n::scriptedCount; ++k) {
            const j2me::a* e = n::scriptedActors[k].get();
            if (e == nullptr) {
                continue;
            }
            const int32_t behaviourState = e->behaviour ? e->behaviour->a_i : -1;
            const bool standing = e->active && behaviourState != 12;
            now[e] = {e->kind, standing, e->phases};
            auto before = foes.find(e);
            if (before != foes.end() && e->phases < before->second.phases) {
                phasesLost += before->second.phases - e->phases;
            }
        }
        for (const auto& [actor, foe] : foes) {
            auto after = now.find(actor);
            if (foe.standing && (after == now.end() || !after->second.standing)) {
                died.insert(foe.kind);
            }
        }
        foes = std::move(now);
        observePlayer();
    }
    void forget() { foes.clear(); }
    std::string summary() const {
        std::string kinds;
        for (int32_t kind : died) {
            kinds += (kinds.empty() ? "" : ",") + std::to_string(kind);
        }
        return "fights died " + (kinds.empty() ? std::string("-") : kinds) + " finished " +
               std::to_string(finished) + " missed " + std::to_string(missed) + " pickups " +
               std::to_string(pickups) + " phases " + std::to_string(phasesLost);
    }

private:
    struct Foe {
        int32_t kind = 0;
        bool standing = false;
        int32_t phases = 0;
    };
    void observePlayer() {
        const int32_t state = n::player ? n::player.get()->state : -1;
        if (state != playerState) {
            for (int32_t success : {52, 55, 58, 61, 65, 68, 91, 72, 75, 78, 81}) {
                finished += state == success;
            }
            for (int32_t failure : {51, 54, 57, 60, 66, 69, 92, 73, 76, 79, 82}) {
                missed += state == failure;
            }
            playerState = state;
        }
        // A pickup adds its value of a few points; a finished move adds 150.
        const int32_t rise = n::veyralustMeter - meter;
        pickups += rise > 0 && rise < 150;
        meter = n::veyralustMeter;
    }
    std::map<const j2me::a*, Foe> foes;
    std::set<int32_t> died;
    int32_t finished = 0, missed = 0, pickups = 0, phasesLost = 0;
    int32_t playerState = -1, meter = 0;
};

bool attacking(int32_t state) {
    return (state >= 6 && state <= 12) || state == 36 || state == 37;
}

class Bot {
public:
    Bot(std::FILE* keys, std::FILE* digests) : keys(keys), digests(digests) {}

    void press(int32_t code) {
        std::fprintf(keys, "%d + %d\n", tick, code);
        j2me::deliverKeyPressed(code);
    }
    void release(int32_t code) {
        std::fprintf(keys, "%d - %d\n", tick, code);
        j2me::deliverKeyReleased(code);
    }
    // A key pressed this tick and released the next.
    void tap(int32_t code) {
        press(code);
        pendingRelease = code;
    }
    void step() {
        rig.tick();
        std::fprintf(digests, "%d %llu %d\n", tick,
                     static_cast<unsigned long long>(j2me::takeGameDigest(nullptr)), rig.screen());
        ++tick;
    }

    GameRig rig;
    std::FILE* keys;
    std::FILE* digests;
    int32_t tick = 0;
    int32_t pendingRelease = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: campaign_bot KEYS_OUT DIGESTS_OUT [TICK_LIMIT [DATA_FOLDER]]\n");
        return 2;
    }
    std::FILE* keys = std::fopen(argv[1], "w");
    std::FILE* digests = std::fopen(argv[2], "w");
    if (keys == nullptr || digests == nullptr) {
        return 2;
    }
    const int32_t limit = argc > 3 ? std::atoi(argv[3]) : 60000;
    const char* dataFolder = argc > 4 ? argv[4] : nullptr;
    const bool trace = std::getenv("CAMPAIGN_BOT_TRACE") != nullptr;
    Bot bot(keys, digests);
    bot.rig.dataFolder = dataFolder;
    bot.rig.start(800, false);
    FightLog fights;
    int32_t finishingMoves = 0;
    bool wasFrozen = false;

    int32_t lastScreen = -1, screenTicks = 0, lastLevel = -1;
    int32_t stallTicks = 0, lastX = 0, lastY = 0, jumpCooldown = 0;
    bool holdingRight = false, finished = false, doubled = false, arenaDone = false;
    // The way it runs (1 right, -1 left), turned when it has made no headway for a while.
    int32_t dir = 1, best = 0, sinceBest = 0;
    int32_t lastGroundY = 0;
    int32_t menuStep = 0;
    // Per foe, the ticks fought without hurting it, and its health when last hurt.
    std::map<const j2me::a*, int32_t> foughtTicks;
    std::map<const j2me::a*, int32_t> foeHealth;
    int32_t blockTicks = 0;
    int32_t vaulting = 0, vaultKey = 0; // ticks left of a leap over a foe, and its direction
    while (bot.tick < limit && !j2me::gameFinished()) {
        if (bot.pendingRelease != 0) {
            bot.release(bot.pendingRelease);
            bot.pendingRelease = 0;
            holdingRight = false; // a release drops every held key
        }
        const int32_t screen = bot.rig.screen();
        screenTicks = screen == lastScreen ? screenTicks + 1 : 0;
        if (screen != lastScreen) {
            std::vector<uint8_t> record = bot.rig.savedProgress();
            if (lastScreen == screenPlay && (screen == screenLoading || screen == screenUpgrade) &&
                record.size() >= 8) {
                std::printf("won %d tick %d unlocked %d combo %d power %d\n", lastLevel, bot.tick, record[6],
                            record[3], record[4] << 8 | record[5]);
                if (lastLevel == 9) {
                    finished = true;
                }
            }
            if (screen == screenResults && record.size() >= 20) {
                std::printf("arena tick %d best %d\n", bot.tick, record[18] << 8 | record[19]);
                arenaDone = true;
            }
            lastScreen = screen;
            holdingRight = false;
        }
        if (arenaDone && screen == screenMainMenu) {
            break;
        }
        const bool everyFew = screenTicks % 12 == 6;
        switch (screen) {
        case screenSplash:
        case screenBrand:
        case screenTitle:
        case screenLanguage:
        case screenQuestion:
            if (everyFew) {
                bot.tap(keyFire);
            }
            break;
        case screenMainMenu:
            // Play, then the first level of the list; after the campaign three items on to the
            // arena.
            if (everyFew && menuStep < 2) {
                bot.tap(keyFire);
                ++menuStep;
            } else if (everyFew && finished && menuStep < 6) {
                bot.tap(menuStep < 5 ? keyRight : keyFire);
                ++menuStep;
            }
            break;
        case screenResults:
            if (everyFew) {
                bot.tap(keyLeftSoft);
            }
            break;
        case screenIntro:
            if (everyFew) {
                bot.tap(keyRightSoft);
            }
            break;
        case screenUpgrade:
            if (everyFew) {
                bot.tap(keyLeftSoft);
            }
            break;
        case screenPlay: {
            if (n::level != lastLevel) {
                dir = 1;
                best = 0;
                sinceBest = 0;
                foughtTicks.clear();
                foeHealth.clear();
                blockTicks = 0;
                vaulting = 0;
                fights.forget();
            }
            fights.observe();
            finishingMoves += n::worldFrozen && !wasFrozen;
            wasFrozen = n::worldFrozen;
            lastLevel = n::level;
            Player p = readPlayer();
            if (p.x * dir > best) {
                best = p.x * dir;
                sinceBest = 0;
            } else if (++sinceBest > 600) {
                dir = -dir;
                best = p.x * dir;
                sinceBest = 0;
                if (holdingRight) {
                    bot.release(dir > 0 ? keyLeft : keyRight);
                    holdingRight = false;
                }
            }
            const int32_t ahead = dir > 0 ? keyRight : keyLeft;
            stallTicks = p.x == lastX && p.y == lastY ? stallTicks + 1 : 0;
            lastX = p.x;
            lastY = p.y;
            const int32_t column = p.x / cell, row = (p.y - 1) / cell + 1;
            jumpCooldown = jumpCooldown > 0 ? jumpCooldown - 1 : 0;
            if (trace && bot.tick % 10 == 0) {
                std::fprintf(stderr, "tick %d level %d x %d y %d state %d stall %d\n", bot.tick, n::level,
                             p.x, p.y, p.state, stallTicks);
            }
            if (bot.pendingRelease != 0) {
                break;
            }
            if (n::worldFrozen && n::partner) {
                // A finishing move: one prompt answered every few ticks, once its key is shown; every
                // third move, from the second on, it gets the first prompt wrong.
                const int32_t key = promptKey();
                if (screenTicks % 4 == 0 && key != 0) {
                    const bool miss = finishingMoves % 3 == 2 && n::promptIndex == 0;
                    bot.tap(miss ? (key == keyFire ? keyUp : keyFire) : key);
                }
                break;
            }
            if (vaulting > 0) {
                // The leap: up once running, then the direction held until it is over.
                --vaulting;
                if (vaulting == vaultTicks - 4) {
                    bot.tap(keyUp);
                } else if (vaulting == vaultTicks - 6) {
                    bot.press(vaultKey);
                } else if (vaulting == 0) {
                    bot.release(vaultKey);
                }
                break;
            }
            if (j2me::a* foe = foeInReach(p, foughtTicks)) {
                if (holdingRight) {
                    bot.release(ahead);
                    holdingRight = false;
                    break;
                }
                sinceBest = 0; // a fight is headway
                if (foeHealth.count(foe) == 0 || foe->health < foeHealth[foe]) {
                    foughtTicks[foe] = 0;
                }
                foeHealth[foe] = foe->health;
                ++foughtTicks[foe];
                const bool playerRight = n::player.get()->facingRight;
                const bool foeRight = foe->x > p.x;
                if (foughtTicks[foe] % vaultEveryTicks == vaultAfterTicks && blockTicks == 0 &&
                    grounded(p.state)) {
                    vaulting = vaultTicks;
                    vaultKey = foeRight ? keyRight : keyLeft;
                    bot.press(vaultKey);
                    break;
                }
                if (blockTicks > 0) {
                    if (--blockTicks == 0) {
                        bot.release(keyDown);
                    }
                    break;
                }
                if (!grounded(p.state) || attacking(p.state) || screenTicks % 3 != 0) {
                    break;
                }
                if (playerRight != foeRight) {
                    bot.tap(foeRight ? keyRight : keyLeft);
                } else if (foe->lowHealth) {
                    bot.tap(keyDown);
                } else if (foe->boxCount > 0 && (foe->facingRight != foeRight)) {
                    // Its blow is coming: hold the block until it has passed.
                    bot.press(keyDown);
                    blockTicks = 12;
                } else {
                    bot.tap(keyFire);
                }
                break;
            }
            if (blockTicks > 0) {
                blockTicks = 0;
                bot.release(keyDown);
                break;
            }
            if (n::level == arenaLevel && bot.tick % 30 == 0) {
                bot.tap(keyFire); // swing at whoever stands near
                break;
            }
            if (stallTicks > 0 && stallTicks % 25 == 0) {
                // Dialog waits for a confirmation; anything else stuck gets a jump next.
                bot.tap(keyFire);
                break;
            }
            if (hanging(p.state)) {
                if (jumpCooldown == 0) {
                    bot.tap(keyUp);
                    jumpCooldown = 10;
                }
                break;
            }
            if (!holdingRight) {
                bot.press(ahead);
                holdingRight = true;
                break;
            }
            // At the jump's top, with no ground ahead below, the second jump.
            if (p.state == 13 && p.y < lastGroundY - 40 && !doubled && !groundAhead(column, row, dir)) {
                bot.tap(keyUp);
                doubled = true;
                break;
            }
            if (grounded(p.state)) {
                lastGroundY = p.y;
                doubled = false;
            }
            if (grounded(p.state) && jumpCooldown == 0) {
                bool wall = solid(column + dir, row - 1) || solid(column + dir, row - 2) ||
                            solid(column + 2 * dir, row - 1);
                bool gap = true; // no ground within six rows below the next column: walking off would not do
                for (int32_t r = row; r <= row + 6; ++r) {
                    gap = gap && !solid(column + dir, r);
                }
                if (wall || gap || stallTicks > 40) {
                    bot.tap(keyUp);
                    jumpCooldown = 20;
                }
            }
            break;
        }
        default:
            break;
        }
        bot.step();
    }
    std::fclose(keys);
    std::fclose(digests);
    std::printf("%s\n", fights.summary().c_str());
    std::printf("ended tick %d screen %d level %d %s\n", bot.tick, bot.rig.screen(), lastLevel,
                finished && arenaDone ? "finished" : "unfinished");
    return finished && arenaDone ? 0 : 1;
}

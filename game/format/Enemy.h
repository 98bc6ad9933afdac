#pragma once
// The animations of an enemy's sprite set that the game starts or looks for by number: those every
// kind shares, then each kind's own (its attacks, its knock-out and its finishing moves). The
// behaviour states and the level scripts start the others.

#include <cstdint>

namespace format {

namespace enemy {
inline constexpr int32_t stand = 0, walk = 1, respawn = 3, run = 4, guard = 7;
// The two attacks of the kinds without attacks of their own for those behaviour states.
inline constexpr int32_t attack = 5, secondAttack = 6;
// Hurt: firstHurt + k answers the player's attack player::firstAttack + k for k below
// answeredAttacks, otherHurt any other blow.
inline constexpr int32_t firstHurt = 8, answeredAttacks = 5, otherHurt = 13;
inline constexpr int32_t launched = 14, launchedFalling = 21, landedOnBack = 15, rising = 20;
inline constexpr int32_t stagger = 16, fallingDead = 18, lyingDead = 17; // dying
inline constexpr int32_t fall = 38;                                      // off a ledge
inline constexpr int32_t knockedOutFalling = 40; // knocked out in the air: it dies where it lands

// A finishing move's animations: held while the prompts run, then finished (brought down, for a
// boss with phases) or breaking free.
struct Finishing {
    int32_t held;
    int32_t finished;
    int32_t breakingFree;
};

// Kind 0.
namespace footSoldier {
inline constexpr Finishing finishing = {26, 27, 28};
inline constexpr int32_t knockedOut = 31;
inline constexpr int32_t hazardDeath = 39; // caught by a hazard
} // namespace footSoldier

// Kinds 1 and 2.
namespace spearman {
inline constexpr Finishing finishing = {26, 27, 28};
inline constexpr int32_t knockedOut = 32;
} // namespace spearman

// Kind 3.
namespace brute {
inline constexpr int32_t smash = 27, shove = 29, charge = 30;
inline constexpr Finishing finishing = {33, 34, 35};
inline constexpr int32_t knockedOut = 37;
} // namespace brute

// Kind 4; its second attack is a leaping cut.
namespace warden {
inline constexpr int32_t lunge = 23, dashStart = 25, dash = 26, riposte = 28;
inline constexpr Finishing finishing = {29, 30, 31};
inline constexpr int32_t knockedOut = 35;
} // namespace warden

// Kind 6, by the behaviour states that start its attacks.
namespace boss {
inline constexpr int32_t evade = 26, highCut = 29, counter = 30, cut = 31, lowCut = 32, slam = 33,
                         flurry = 34;
inline constexpr int32_t upthrow = 35, whirl = 36;
// Its finishing moves: in its early phases, in its last ones, and on level 1.
inline constexpr Finishing finishing = {37, 38, 39};
inline constexpr Finishing lastFinishing = {40, 41, 42};
inline constexpr Finishing firstLevelFinishing = {47, 48, 49};
inline constexpr int32_t hover = 44;
} // namespace boss

// Kind 8; its second attack is a blow that breaks a block.
namespace giant {
inline constexpr int32_t turn = 26, leap = 33;
inline constexpr Finishing finishing = {27, 28, 29};
inline constexpr Finishing lastFinishing = {30, 31, 32}; // on level 8
} // namespace giant

// Kind 10.
namespace lastAdversary {
inline constexpr int32_t risingCut = 24;
inline constexpr Finishing finishing = {27, 28, 29};
inline constexpr Finishing lastFinishing = {30, 31, 32};
} // namespace lastAdversary
} // namespace enemy

} // namespace format

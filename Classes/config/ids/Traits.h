#pragma once

// Rows of the trait table that the rules refer to.
namespace trait {

// Good traits of heroes.
inline constexpr int kLucky = 101;           // more luck
inline constexpr int kTreasureHunter = 102;  // a second loot roll
inline constexpr int kNimble = 103;          // better with traps and escapes
inline constexpr int kKeenEye = 104;         // spots what is hidden nearby
inline constexpr int kSecondWind = 105;      // may act once more
inline constexpr int kProtector = 106;       // shields the party
inline constexpr int kSelfCure = 107;        // shakes off poison and bleeding
inline constexpr int kTenacious = 108;       // more death resistance
inline constexpr int kInspiring = 109;       // heals the party
inline constexpr int kFirstGood = kLucky;
inline constexpr int kLastGood = kInspiring;

// Bad traits of heroes.
inline constexpr int kRefusesHelp = 201;  // turns down heals and shields
inline constexpr int kTreacherous = 202;  // attacks an ally
inline constexpr int kFestering = 203;    // poison and bleeding get worse
inline constexpr int kRestless = 204;     // swaps places with an ally
inline constexpr int kHesitant = 205;     // passes the turn
inline constexpr int kClumsy = 206;       // worse with traps and escapes
inline constexpr int kSickly = 207;       // loses health from room to room
inline constexpr int kPickyEater = 208;   // food heals less
inline constexpr int kThief = 209;        // pockets found equipment
inline constexpr int kMaimed = 210;       // attack halved; left by a revival
inline constexpr int kFrail = 211;        // health halved; left by a revival
inline constexpr int kFirstBad = kRefusesHelp;
inline constexpr int kLastBad = kThief;

// The size of each of the two pools that random traits are drawn from, and the ids that count as bad.
inline constexpr int kPoolSize = 9;
inline constexpr int kBadRangeBegin = 199;
inline constexpr int kBadRangeEnd = 299;

// Traits of monsters and of suits.
inline constexpr int kExecutioner = 300;    // ignores death resistance
inline constexpr int kArmorPiercing = 301;  // ignores protection
inline constexpr int kRegenerating = 302;   // heals and stops bleeding every turn
inline constexpr int kThorns = 303;         // returns half of every hit
inline constexpr int kLifeSteal = 304;
inline constexpr int kGuardian = 305;      // takes hits meant for its side
inline constexpr int kFirstStrike = 306;   // acts earlier in the round
inline constexpr int kMountingRage = 307;  // hits harder every tenth round
inline constexpr int kDoubleHealth = 308;
inline constexpr int kRiposte = 309;   // answers a miss
inline constexpr int kIronHide = 310;  // takes 1 from every hit
inline constexpr int kPoisonImmune = 311;
inline constexpr int kVengeful = 312;     // hits harder for each fallen ally
inline constexpr int kRebirth = 313;      // heals fully when nearly dead
inline constexpr int kGreatHealer = 314;  // double heal power
inline constexpr int kDoubleDamage = 350;
inline constexpr int kDoubleAction = 351;
inline constexpr int kDyingGift = 352;  // its death gives its allies double damage
inline constexpr int kAbsorbing = 353;  // turns damage into health
inline constexpr int kSplash = 354;
inline constexpr int kTwin = 355;          // comes back while its twin lives
inline constexpr int kLastStand = 356;     // huge critical hits at low health
inline constexpr int kSelfDestruct = 357;  // explodes at low health
inline constexpr int kPursuer = 358;       // blocks escapes
inline constexpr int kChampion = 359;      // far more health, and a boss's loot
inline constexpr int kImmune = 360;        // refuses harmful effects
inline constexpr int kAncientLore1 = 361;  // more experience, in three grades
inline constexpr int kAncientLore2 = 362;
inline constexpr int kAncientLore3 = 363;

}  // namespace trait

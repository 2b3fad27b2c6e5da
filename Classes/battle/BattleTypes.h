#pragma once

// The small vocabulary that the battle shares with the rest of the game. Tables and saves hold these numbers.

enum class EnumCampMask { HeroMask = 0, EnemyMask = 1 };

enum class EnumMonsterType { Normal = 0, Elite = 1, GreatElite = 2, Boss = 3 };

/// Where a fighter is in its turn.
enum class enumRoundState {
    Ready = 0,
    WaitingForPlayer = 1,
    ChoosingAlly = 2,
    SkillReleased = 3,
    TurnOver = 4,
    TraitAction = 5,
};

/// The kind of a health change and of the number that floats up for it.
enum class EDamageType {
    Damage = 0,
    CriticalDamage = 1,
    Absorbed = 2,
    Heal = 3,
    CriticalHeal = 4,
    ReducedHeal = 5,
    ArtFont = 6,
};

constexpr bool isDamage(EDamageType kind) {
    return kind == EDamageType::Damage || kind == EDamageType::CriticalDamage;
}

constexpr bool isHeal(EDamageType kind) {
    return kind == EDamageType::Heal || kind == EDamageType::CriticalHeal || kind == EDamageType::ReducedHeal;
}

/// The slots in which a unit likes to stand.
enum class enumStandPrefer { Front = 0, Middle = 1, Back = 2, FrontHalf = 3, BackHalf = 4, Any = 5 };

/// The marker over a fighter that the selected skill would reach.
enum class enumFocusState { None = 0, Attack = 1, Buff = 2, Heal = 3, Exchange = 4 };

/// The way the heroes look. Facing right, they stand on the left half of the screen.
enum class EFaceOritation { Current = 0, Left = 1, Right = 2 };

enum class EnumAnimationType { Breath = 1, Move = 2, Attack = 3, BreathOnce = 4, Death = 5 };

enum class enumBoneLoation { Head = 0, Breast = 1, Foot = 2 };

enum class enumTargetType {
    Self = 0,
    OneEnemy = 1,
    AllEnemies = 2,
    RandomEnemy = 3,
    OneAlly = 4,
    AllAllies = 5,
    OtherAlly = 6,
    NearbyAllies = 7,
    SharedAmongEnemies = 8,
};

constexpr bool isAimedAtEnemies(enumTargetType kind) {
    using enum enumTargetType;
    return kind == OneEnemy || kind == AllEnemies || kind == RandomEnemy || kind == SharedAmongEnemies;
}

/// The "skill_type" column of the skill table.
enum class SkillStyle { Melee = 0, Ranged = 1, Heal = 2, Buff = 3 };

enum class SkillUsability { Usable = 0, NoTarget = 1, WrongSlot = 2, CoolingDown = 3, NotLearned = 4 };

/// The AI rules that a row of the skill table can name; each takes one parameter.
enum class enumSkillAI {
    None = 0,
    HealthBelow = 1,
    HealthAbove = 2,
    OpponentsWellPlaced = 3,
    NoTargetHoldsBuff = 4,
    TargetHoldsBuff = 5,
    AlliesAtMost = 6,
    AlliesAtLeast = 7,
    OpponentsAtLeast = 8,
    SlotAtMost = 9,
    ArmorBreakHasCoolDown = 10,
    OpponentInPreferredSlot = 11,
    InMostHurtSlots = 12,
};

enum class EnumBuffID {
    BuffStun = 0,
    BuffPoison = 1,
    BuffBleed = 2,
    BuffProtectUp = 3,
    BuffProtectDown = 4,
    BuffRegen = 5,
    BuffSpeedUp = 6,
    BuffSpeedDown = 7,
    BuffCriticalUp = 8,
    BuffCriticalDown = 9,
    BuffAccUp = 10,
    BuffAccDown = 11,
    BuffDamageUp = 12,
    BuffDamageDown = 13,
    BuffDodgeUp = 14,
    BuffDodgeDown = 15,
    BuffNearDeath = 16,
    BuffGuard = 17,
    BuffCounterAttack = 18,
    BuffCaptive = 19,
    BuffImmune = 20,
    BuffShield = 21,
    BuffTargetMark = 22,
    BuffBloodthirsty = 23,
    BuffMissCounter = 24,
    BuffUndeadUp = 25,
    BuffUndeadDown = 26,
    BuffDeathBlast = 27,
    BuffRoundRage = 50,
    BuffVengeance = 51,
    BuffAbsorbHeal = 52,
    BuffSelfDestruct = 53,
};

enum class EnumBuffEffectType { BuffBenefit = 0, BuffHarm = 1 };

/// What the party is doing.
enum class PlayerAction {
    None = 0,
    Battle = 1,
    BattleStart = 2,
    BackToMap = 3,
    Rearranging = 4,
    Walking = 5,
    Idle = 6,
    IntoGate = 7,
    OutOfGate = 8,
    Digging = 9,
    ChangingFloor = 10,
};

enum class enumGameStatus { Stopped = 0, Running = 1 };

/// Escaped also stands for a fallen party that was revived.
enum class EBattleResult { Won = 1, Escaped = 2, Lost = 3 };

enum class enumRollCharactor { FavourGood = 0, FavourBad = 1 };

enum class EnumGoodOrBad { Good = 0, Bad = 1, Either = 2 };

/// The blessings, and two curses, of a dungeon run.
enum class enumBless {
    Luck = 0,
    Attack = 1,
    DeathResistance = 2,
    Health = 3,
    Agility = 4,  // traps and escapes
    TowerLuck = 5,
    Accuracy = 6,
    Healing = 7,
    Protection = 8,
    Speed = 9,
    Experience = 10,
    GreaterDeathResistance = 11,
    GreaterAgility = 12,
    Curse = 13,
    GreaterCurse = 14,
    Lurk = 15,
};
inline constexpr int kBlessKindCount = 16;

/// How a forced change of slot is shown.
enum class MoveStyle { AtOnce = 0, Animated = 1, AfterCloseUp = 2 };

/// The colours of a passive trait's label.
enum class EOutlineColor { FromTable = 0, Green = 1, Orange = 5 };

namespace battle {

inline constexpr int kSlotCount = 4;
inline constexpr int kBackSlot = kSlotCount - 1;
inline constexpr int kNextFreeSlot = -1;
/// A giant fills its whole side and stands in a slot of its own.
inline constexpr int kGiantSize = 4;
inline constexpr int kGiantSlot = 4;
inline constexpr float kGroundY = 270;

inline constexpr int kExchangeSkill = 0;
inline constexpr int kAttackAllySkill = 258;

inline constexpr int kFirstMonsterUnit = 19999;
inline constexpr int kFirstHumanEnemyUnit = 30000;

constexpr bool isHeroUnit(int unitId) {
    return unitId < kFirstMonsterUnit;
}

/// Monsters proper are drawn facing left; heroes and human enemies facing right.
constexpr bool isDrawnMirrored(int unitId) {
    return unitId >= kFirstMonsterUnit && unitId < kFirstHumanEnemyUnit;
}

constexpr EnumCampMask opponentsOf(EnumCampMask camp) {
    return camp == EnumCampMask::HeroMask ? EnumCampMask::EnemyMask : EnumCampMask::HeroMask;
}

}  // namespace battle

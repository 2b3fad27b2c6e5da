#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "battle/BattleTypes.h"
#include "engine/Engine.h"

class RoundActor;

/// A timed status on a fighter. It changes the fighter's properties when it joins and takes the change back, once,
/// when it leaves.
class Buff : public engine::Object {
public:
    /// A buff whose row marks it as constant never ages, whatever the rounds.
    static Buff* createBuff(EnumBuffID id, EnumBuffEffectType type, float value, float rounds);
    /// Reads one entry of a fighter's save text. Null when the entry is damaged.
    static Buff* createBuff(std::string_view serial);
    bool init(EnumBuffID id, EnumBuffEffectType type, float value, float rounds);

    // Joining and leaving a fighter.
    /// Applies the buff. Without `force`, a buff that has an owner is left as it is.
    void releaseEffect(RoundActor* target, bool force);
    void withdrawEffect();
    /// Adds the property change again after the owner's properties were reloaded.
    void reapplyPropertyChange();
    /// Takes an owner that already stands where the buff put it.
    void adoptOwner(RoundActor* owner);
    RoundActor* getOwner() const { return m_owner; }
    bool isWithdrawn() const { return m_withdrawn; }

    // While it lasts.
    void releaseRoundEffect();
    /// Ages the buff. True while it has rounds left.
    bool updateInEndOfRound();
    /// One more stack; the value becomes the given one when that is larger.
    Buff* increament(float value);
    Buff* extendRound();
    /// Soaks up hits from the front of the list, removing those that it stops whole. Returns the amount soaked up.
    int absorbDamage(std::vector<int>& hits);

    /// Whether the buff acts, and loses its rounds, on the holder's turn rather than at the end of the round.
    static bool IsTakeActionRelaseBuff(EnumBuffID id);
    /// Whether it also acts from room to room.
    bool isCheckRoom() const;
    /// Whether it outlasts a battle.
    bool isConstantBuff() const;

    std::string getSerialStr() const;
    static std::string getFontTexture(EnumBuffID id);
    std::string getFontTexture() const { return getFontTexture(m_buffID); }
    std::string getAnimTexture() const;
    /// The tag of the buff's effect on the body and of its icon on the fighter.
    int getTagByBuffid() const { return kFirstTag + static_cast<int>(m_buffID); }

    int getRoundleft() const { return m_roundleft; }
    void setRoundleft(int rounds) { m_roundleft = rounds; }
    EnumBuffID getBuffID() const { return m_buffID; }
    void setBuffID(EnumBuffID id) { m_buffID = id; }
    EnumBuffEffectType getBuffType() const { return m_buffType; }
    void setBuffType(EnumBuffEffectType type) { m_buffType = type; }
    float getValue() const { return m_value; }
    void setValue(float value) { m_value = value; }
    float getEffectValue() const { return m_effectValue; }
    void setEffectValue(float value) { m_effectValue = value; }
    int getTimes() const { return m_times; }
    void setTimes(int times) { m_times = times; }
    bool getIsConstant() const { return m_isConstant; }
    void setIsConstant(bool constant) { m_isConstant = constant; }

    static constexpr int kFirstTag = 2000;

private:
    void showEffectAnimation();
    void changeSides();
    void returnToHeroes();
    void selfDestruct();

    RoundActor* m_owner = nullptr;
    int m_roundleft = 0;
    EnumBuffID m_buffID = EnumBuffID::BuffStun;
    EnumBuffEffectType m_buffType = EnumBuffEffectType::BuffBenefit;
    float m_value = 0;
    float m_effectValue = 0;  // what was added to the owner's property
    int m_times = 1;
    bool m_isConstant = false;
    bool m_withdrawn = false;
};

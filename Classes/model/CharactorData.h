#pragma once

#include <string>

#include "engine/Engine.h"
#include "model/HeroTypes.h"

class RoundActor;

// One trait of a hero or a fighter.
class CharactorData : public engine::Object {
public:
    // An id without a row gives a nameless trait that never fires.
    static CharactorData* create(int id);
    bool init(int id);

    static bool isGoodChara(int id);
    bool isGoodChara() const { return isGoodChara(m_charId); }
    bool isSerious() const;

    // Whether the trait fires now for the fighter that holds it.
    bool trigger(RoundActor* holder) const;

    std::string getNameStr() const;
    std::string getDesc() const;

    int getCharId() const { return m_charId; }
    void setCharId(int id) { m_charId = id; }
    float getRate() const { return m_rate; }
    void setRate(float rate) { m_rate = rate; }
    EnumCharactorType getType() const { return m_type; }
    void setType(EnumCharactorType type) { m_type = type; }

private:
    std::string m_nameKey;
    std::string m_descKey;
    int m_charId = 0;
    float m_rate = 0;
    EnumCharactorType m_type = EnumCharactorType::Static;
};

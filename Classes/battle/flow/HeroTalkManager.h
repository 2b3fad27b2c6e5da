#pragma once

#include <array>
#include <string>
#include <vector>

class RoundActor;

enum class HeroSituation {
    InBarOrJoin = 0,
    Activity1,
    Activity2,
    Activity3,
    InHospital,
    InGraveyard,
    FightOrBegin,
    AdvantageOrWin,
    PoorOrFail,
    Dead,
};

/// What the heroes of one career say, by situation.
struct HeroTalkData {
    int career = 0;
    std::array<std::string, 10> lines;
};

/// The heroes' small talk.
class HeroTalkManager {
public:
    static HeroTalkManager* sharedInstance();

    /// In the language in force; empty when the career has nothing to say.
    std::string getHeroTalk(int career, HeroSituation situation) const;
    void showHeroTalk(RoundActor* hero, HeroSituation situation) const;

private:
    HeroTalkManager();

    std::vector<HeroTalkData> m_talks;
};

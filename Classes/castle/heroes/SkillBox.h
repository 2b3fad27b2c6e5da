#pragma once

#include <string>
#include <vector>

#include "ui/DynamicExpandBox.h"
#include "ui/ModalLayerAgent.h"

class SkillData;
struct EffectItem;

// The pop-up that explains a skill, with a diagram of the places that it is used from and aims at.
class SkillBox : public DynamicExpandBox, public ModalLayerAgent {
public:
    static SkillBox* create();

    // No skill stands for letting the turn pass.
    void loadSkillInfo(SkillData* skill);
    void loadExchangeInfo();
    void loadDoNothingInfo();
    // Queues the lines of the shown skill's effects; with `compare`, each with its growth towards `next`.
    void addEffectLine(const std::vector<EffectItem>& effects, bool compare, const std::vector<EffectItem>& next);
    // The diagram alone, anchored at the middle of its lower edge.
    static engine::Node* getLanchSlotUI(const SkillData* skill);

    void onModalTouched() override;

protected:
    engine::Size getCustomZoneHeight(const std::string& zone) override;
    engine::Node* getCustomNode(const std::string& zone) override;

private:
    void addHeading(const std::string& title, const std::string& description, engine::Align alignment);
    void layOut();

    engine::RefPtr<SkillData> m_skill;
};

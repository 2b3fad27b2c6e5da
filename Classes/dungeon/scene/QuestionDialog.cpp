/*
 * Turns one question row into a list of up to three priced answers and takes the chosen one
 * through payment, result text and message. The answers are parsed once, before the list is built,
 * and the buttons, the replay and the payment all work on that same vector. A press reaches
 * payment only once the dialog is shown and only until an answer is accepted. Items are collected
 * in the inventory's list of prepared materials, which each accepted press empties first, while
 * currency is charged on the spot.
 */
#include "dungeon/scene/QuestionDialog.h"

#include <algorithm>

#include "app/Messages.h"
#include "config/TextUtil.h"
#include "config/ids/Items.h"
#include "dungeon/Services.h"
#include "model/ItemGameObject.h"

using namespace engine;
using namespace dungeon;
using Kind = SConditionItem::Kind;

namespace {

// The bound is inclusive: 7000 still has a close button, 7001 is a random event and has none.
constexpr int kLastDeviceQuestion = 7000;
constexpr float kIconScale = 0.8f;
constexpr float kLabelAfterIcon = 50;
constexpr float kLabelRoomLost = 20;
constexpr int kCountFontSize = 22;
constexpr float kCountOutline = 2;
constexpr float kCountInset = 2;
constexpr int kFirstIconZOrder = 100;
constexpr float kAnswerGap = 20;

// The index is given before the sort, so it names the answer's place in the row whatever the
// player can afford. If only the first of three is too dear, the list shows 1, 2, 0, and a stored
// choice of 0 still finds the same answer.
std::vector<SConditionItem> answersOf(const baseDialogInfo& row) {
    std::vector<SConditionItem> answers;
    const auto add = [&](const auto& cost, const auto& label, const auto& plainLabel, const auto& result,
                         const auto& plainResult) {
        SConditionItem answer = SConditionItem::parseCondition(cost);
        answer.answerLabel = localized(label, localized(plainLabel));
        answer.resultText = localized(result, localized(plainResult));
        answer.answerIndex = static_cast<int>(answers.size());
        answers.push_back(std::move(answer));
    };
    add(row.condition_1, row.local_select_1, row.select_1, row.local_result_desc_1, row.result_desc_1);
    add(row.condition_2, row.local_select_2, row.select_2, row.local_result_desc_2, row.result_desc_2);
    add(row.condition_3, row.local_select_3, row.select_3, row.local_result_desc_3, row.result_desc_3);
    std::ranges::stable_partition(answers, &SConditionItem::affordable);
    return answers;
}

// A count of 0 is not shown.
Sprite* createCostIcon(const std::string& picture, int count, bool affordable) {
    Sprite* icon = kit::sprite(picture);
    icon->setScale(kIconScale);
    if (!affordable) icon->setProgram(kGreyProgram);
    if (count == 0) return icon;

    Label* label = Label::create(formatText("%d", count), kNumberFont, kCountFontSize);
    label->setTextColor(affordable ? colors::kWhite : colors::kGray);
    label->enableOutline(colors::kBlack, kCountOutline);
    label->setAnchorPoint(anchor::kBottomRight);
    // The count stands in the lower right corner of its picture, at its own size whatever the icon's scale, so that it
    // reads as the picture's count, as a stack's does in the bag, and is not lost under it in small figures.
    label->setScale(1 / kIconScale);
    label->setPosition(icon->getContentSize().width - kCountInset, kCountInset);
    icon->addChild(label);
    return icon;
}

// A picture for the whole cost shows the first entry's count, even a 1. Pictures of single entries
// show a count only from 2 up, so one sword has no figure and three herbs have a 3.
std::vector<Sprite*> createCostIcons(const SConditionItem& answer) {
    if (!answer.costIcon.empty()) {
        return {createCostIcon(answer.costIcon, answer.costEntries.empty() ? 0 : answer.costEntries.front().count,
                               answer.affordable)};
    }
    std::vector<Sprite*> icons;
    for (const CostEntry& entry : answer.costEntries) {
        const baseItemInfo* row = GameData::getItemInfoFromMap(entry.unitId);
        const std::string picture = entry.icon.empty() && row ? row->texture_file : entry.icon;
        icons.push_back(createCostIcon(picture, entry.count > 1 ? entry.count : 0, answer.affordable));
    }
    return icons;
}

// Sets food aside, cheapest first.
bool prepareFood(int count) {
    ItemIcons food;
    // The total is checked before anything is set aside, so a refusal leaves the list as it was.
    // For a count of 5 and stacks of 3 and 4, the loop takes 3, then 2, and skips the stacks after
    // that.
    if (inventory().findAllFoodInBag(food) < count) return false;
    for (const ItemGameObject* stack : food) {
        const int taken = std::min(count, stack->getItem()->getCount());
        if (taken > 0) inventory().getPreparedMaterials().push_back({"", stack->getItem()->getUnitID(), taken});
        count -= taken;
    }
    return true;
}

}  // namespace

QuestionDialog* QuestionDialog::create(int questionId) {
    return make<QuestionDialog>(questionId);
}

bool QuestionDialog::init(int questionId) {
    m_dialogId = questionId;
    // The row is looked up first because initDialog dereferences it without a check.
    return GameData::getDialogInfoFromMap(questionId) && BaseDialog::init("QuestionDialog.csb");
}

bool QuestionDialog::isRandomEvent() const {
    return m_dialogId > kLastDeviceQuestion;
}

void QuestionDialog::initDialog() {
    const baseDialogInfo& row = *GameData::getDialogInfoFromMap(m_dialogId);
    setCloseButtonVisible(!isRandomEvent());
    setText("lc_question_title", localized(row.local_name, row.name));
    setText("lc_question_text", localized(row.local_des));
    setShown("LC_Button_confirm", false);

    Widget* model = require<Widget>("copyPanel");
    require<ListView>("questionList")->setItemModel(model);
    require<ListView>("questionList")->setItemsMargin(kAnswerGap);
    // The template leaves the panel after the list has it, so that it does not appear as an answer
    // of its own.
    model->removeFromParent();
    m_answers = answersOf(row);
    for (const SConditionItem& answer : m_answers) insertListItem(answer);
}

// The button keeps a reference to `answer`, so it must be an element of m_answers, and that vector
// must not be changed or reordered once the rows exist.
void QuestionDialog::insertListItem(const SConditionItem& answer) {
    Widget* row = require<ListView>("questionList")->pushBackDefaultItem();
    row->setName(formatText("answer_%d", answer.answerIndex));

    // An answer that cannot be paid for can still be pressed, to hear why.
    Button* button = kit::onClick(row->require<Button>("button"), [this, &answer] { onBtnClicked(answer, false); });
    button->setBright(answer.affordable);
    Text* label = row->require<Text>("lc_content");
    kit::setText(label, answer.answerLabel);
    if (!answer.affordable) label->setTextColor(colors::kGray);

    const std::vector<Sprite*> icons = createCostIcons(answer);
    Vec2 place = row->require("slot")->getPosition();
    int zOrder = kFirstIconZOrder;  // each icon over the one after it
    for (Sprite* icon : icons) {
        icon->setPosition(place);
        row->addChild(icon, zOrder--);
        // The bounding box includes the icon's scale: a picture 100 wide moves the next one by 80.
        place.x += icon->getBoundingBox().size.width;
    }
    if (icons.empty()) return;

    // The label gives up the width the icons take. With the last icon at 40 and a label 300 wide,
    // the text starts at 90 and is 240 wide.
    const float lastIconX = icons.back()->getPositionX();
    label->setAnchorPoint(anchor::kLeft);
    label->setPositionX(lastIconX + kLabelAfterIcon);
    label->setContentSize({label->getContentSize().width - lastIconX - kLabelRoomLost, label->getContentSize().height});
    label->setAlignment(Align::Left);
}

void QuestionDialog::onDialogShowed() {
    BaseDialog::onDialogShowed();
    // The replay has to wait until here, since onBtnClicked ignores everything before the dialog
    // is shown. With kNoChoice nothing happens: indices start at 0, so -1 matches no answer.
    simulateMakeChoice(m_SimulateChoice);
}

void QuestionDialog::onDialogHided() {
    agentClosed();
}

void QuestionDialog::onModalTouched() {
    hideDialog(true);
}

void QuestionDialog::simulateMakeChoice(int index) {
    const auto answer = std::ranges::find(m_answers, index, &SConditionItem::answerIndex);
    if (answer != m_answers.end()) onBtnClicked(*answer, true);
}

void QuestionDialog::onBtnClicked(const SConditionItem& answer, bool isReplay) {
    if (!getIsDialogShowed() || m_isAnswered) return;
    std::vector<SItemPair>& setAside = inventory().getPreparedMaterials();
    setAside.clear();
    if (answer.costKind == Kind::Close) return finish(false);
    // What was set aside for half a cost must not be charged by the next chest.
    if (!pay(answer, isReplay)) return setAside.clear();

    // Set only after a successful payment, so that a refused answer leaves the others open to a
    // press, while an accepted one cannot be charged twice.
    m_isAnswered = true;
    m_chosenAnswer = answer.answerIndex;
    if (!tryShowAnswer(answer.resultText)) return finish(true);
    // Reached only while the result text waits for its confirm button. Without a text, finish has
    // already closed the event above, and there is no choice left to store.
    if (isRandomEvent()) control().setAccidentChoice(m_chosenAnswer);
}

// Currency is taken at once, and so was taken already when the answer is a replay. Items are only set aside, for
// whoever applies the answer.
bool QuestionDialog::pay(const SConditionItem& answer, bool isReplay) {
    if (isReplay && isAnyOf(answer.costKind, Kind::Money, Kind::Water, Kind::Diamonds)) return true;

    // For the kinds with a single price. Items go through their entries one by one instead.
    const int count = answer.costEntries.empty() ? 0 : answer.costEntries.front().count;
    switch (answer.costKind) {
        case Kind::Items: {
            // Everything that is short is gathered first, so that one toast names it all. Food of
            // any kind is left to prepareItem, because it is a total over many stacks and not a
            // count under one id.
            std::vector<int> lacking;
            for (const CostEntry& entry : answer.costEntries) {
                if (entry.unitId != item::kAnyFood && countInBag(entry.unitId) < entry.count)
                    lacking.push_back(entry.unitId);
            }
            if (!lacking.empty()) {
                toastMissingItems(lacking);
                return false;
            }
            // Stops at the first entry that fails, with the earlier ones already in the list; the
            // caller empties it.
            return std::ranges::all_of(answer.costEntries, prepareItem);
        }
        case Kind::Money: return count == 0 || profile().gainGold(-count);
        case Kind::Water:
            if (profile().getResource(enumResourceType::Water) < count) return false;
            profile().addResource(enumResourceType::Water, -count);
            return true;
        case Kind::AnyFood:
            if (prepareFood(count)) return true;
            kit::toast(mapText("food_not_enough"));
            return false;
        case Kind::Diamonds:
            if (kit::spendGems(count)) return true;
            hideDialog(true);  // it would cover the way to the store
            return false;
        default: return true;
    }
}

// Sets one entry aside without taking it from the bag, which is why a replay can run through it
// again. Both branches fall through to the toast when there is too little.
bool QuestionDialog::prepareItem(const CostEntry& entry) {
    if (entry.unitId == item::kAnyFood) {
        if (prepareFood(entry.count)) return true;
    } else if (countInBag(entry.unitId) >= entry.count) {
        inventory().getPreparedMaterials().push_back({"", entry.unitId, entry.count});
        return true;
    }
    toastMissingItem(entry.unitId);
    return false;
}

// Returns false when there is no text to show, and the caller then finishes at once. Otherwise the
// dialog stays open and the confirm button finishes it, posting the index that onBtnClicked stored
// beforehand.
bool QuestionDialog::tryShowAnswer(const std::string& resultText) {
    if (text::isNone(resultText) || text::contains(resultText, "LC")) return false;

    // The answer is paid for: from here the only way out is to take its result.
    setCloseButtonVisible(false);
    setShown("questionList", false);
    setText("lc_question_text", resultText);
    require("lc_question_text")->setPositionY(require("result_pos")->getPositionY());
    onClick("LC_Button_confirm", [this] { finish(true); })->setVisible(true);
    // The pop is relative to the prefab's scale: at 0.5 it grows from 0.3 back to 0.5.
    setScale(0.6f * getPrefabScale());
    runAction(act::scaleTo(0.05f, getPrefabScale()));
    return true;
}

// `postAnswer` is false only for the closing answer, which ends a random event like the others but
// sends no choice. The message goes out last, after the event and the dialog have been told to
// close.
void QuestionDialog::finish(bool postAnswer) {
    if (isRandomEvent()) control().closeAccidentSaveDB();
    hideDialog(true);
    if (postAnswer) notifications().post(msg::kSelectAnswer, Boxed<int>::create(m_chosenAnswer));
}

/*
 * Shows the stories of gathered task items, and for other targets a bubble with the name and the
 * places to look. bindTargetButton puts the task and target id on a button, and onShowBubble
 * chooses between story and bubble from them. onShowDetail keeps the task and refreshStory the
 * item; the arrows step onward from that pair. The back button's tag holds the way back, so it is
 * set before a story opens and cleared on leaving.
 */
#include <algorithm>
#include <cmath>

#include "config/GameData.h"
#include "model/ItemTypes.h"
#include "tasks/TaskDialog.h"
#include "tasks/TaskObject.h"
#include "ui/CastleUIManager.h"
#include "ui/LocalText.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr float kStoryIndent = 10;
// Set on the back button by a row's read button: back then leads to the list, not to the detail page.
constexpr int kBackToListTag = 101;

// Only items of type Ordinary count as having a story. An id that the item table lacks has none.
bool hasStory(int itemId) {
    const baseItemInfo* item = GameData::getItemInfoFromMap(itemId);
    return item && item->type == static_cast<int>(EnumItemType::Ordinary);
}

bool isGathered(const TaskObject& task, int targetId) {
    const auto target = task.getTargets().find(targetId);
    return target != task.getTargets().end() && TaskDialog::hasGotItem(&task, targetId, target->second);
}

// Copies the ids in the targets' own order so that they can be indexed. The first story, the last
// target and the arrows all go by this order.
std::vector<int> targetIds(const TaskObject& task) {
    std::vector<int> ids;
    for (const auto& [id, needed] : task.getTargets()) ids.push_back(id);
    return ids;
}

std::string targetName(const TaskObject& task, int targetId) {
    if (task.getTaskType() == TaskObject::TYPE_KILL) {
        const actorConfigInfo* unit = GameData::getActorInfoFromMap(targetId);
        return unit ? localName(*unit) : "";
    }
    const baseItemInfo* item = GameData::getItemInfoFromMap(targetId);
    return item ? localName(*item) : "";
}

}  // namespace

int TaskDialog::isShowReadBtn(const TaskObject* task) {
    for (const int id : targetIds(*task)) {
        if (hasStory(id)) return id;
    }
    return 0;
}

// Compares for equality, so callers pass the full needed amount as the count.
bool TaskDialog::hasGotItem(const TaskObject* task, int itemId, int count) {
    return task->getAcquireCount(itemId) == count;
}

// A target id of 0 hides the button.
void TaskDialog::bindTargetButton(Widget& button, TaskObject* task, int targetId) {
    button.setVisible(targetId != 0);
    // onShowBubble reads the task and the id back from the button. Both are set on every fill, as
    // the same button serves one task after another.
    button.setUserObject(task);
    button.setTag(targetId);
    button.onTouch([this](Widget* sender, TouchPhase phase) { onShowBubble(sender, phase); });
}

void TaskDialog::onShowBubble(Widget* sender, TouchPhase phase) {
    auto* task = sender->getUserObject<TaskObject>();
    if (sender->getName() == "Btn_read") require<Widget>("btn_Back_Detail")->setTag(kBackToListTag);
    if (task->getTaskType() == TaskObject::TYPE_COLLECT && isGathered(*task, sender->getTag())) {
        // This branch runs in every phase of a touch. The page test keeps the later phases from
        // opening the story again.
        if (m_page != Page::Story) onShowDetail(task, sender->getTag());
    } else if (phase == TouchPhase::Began) {
        // The bubble lasts as long as the touch: it opens on Began, stays through Moved, and
        // closes on any other phase.
        showTargetBubble(*sender, *task);
    } else if (phase != TouchPhase::Moved) {
        CastleUIManager::hideMsgBubbleOn(this);
    }
}

void TaskDialog::showTargetBubble(const Widget& button, const TaskObject& task) {
    const std::string places = kit::uiText("targetZone") + "\n" + getTargetZoneStr(&task, "\n");
    // The middle of the button's top edge, for a button anchored at its centre, in the dialog's
    // own coordinates.
    const Vec2 top = convertToNodeSpace(button.getWorldPosition()) + Vec2(0, button.getBoundingBox().size.height / 2);
    CastleUIManager::hideMsgBubbleOn(this);
    CastleUIManager::showMsgBubbleOn(this, targetName(task, button.getTag()), places, top, EnumOritation::Above,
                                     nullptr, {});
}

void TaskDialog::onShowDetail(TaskObject* task, int itemId) {
    // The reference keeps the task alive while its story is read, even if the list is rebuilt
    // meanwhile.
    m_storyTask = task;
    refreshStory(itemId);
    showPage(Page::Story);

    // Chooses the arrows for the story just opened. If targets 5, 6 and 7 are all gathered and
    // have stories, 5 gets only the right arrow, 7 only the left, and 6 both.
    const std::vector<int> ids = targetIds(*task);
    const bool hasOtherFinds = std::ranges::any_of(ids, [&](int id) { return id != itemId && isGathered(*task, id); });
    if (hasOtherFinds && itemId == ids.back()) return showStoryArrows(true, false);
    if (hasOtherFinds && itemId == isShowReadBtn(task)) return showStoryArrows(false, true);
    const bool isAmidOthers = ids.size() > 2 && itemId != ids.back();
    showStoryArrows(isAmidOthers, isAmidOthers);
}

void TaskDialog::refreshStory(int itemId) {
    const baseItemInfo* item = GameData::getItemInfoFromMap(itemId);
    // An unknown id leaves the shown story and the remembered item as they were.
    if (!item) return;
    m_storyItemId = itemId;
    setText("lc_item_name", localName(*item));
    require<ImageView>("item_icon")->loadTexture(item->texture_file);

    auto* view = require<ScrollView>("scroll_desc");
    Text* story = view->require<Text>("contentText");
    kit::setText(story, localText(item->quest_info));
    // The inner area is as tall as the text in whole points, even when that is shorter than the view.
    const float viewHeight = view->getContentSize().height;
    const float textHeight = story->getContentSize().height;
    view->setInnerContainerSize({view->getContentSize().width, textHeight});
    view->getInnerContainer()->setContentSize({view->getContentSize().width, std::trunc(textHeight)});
    // With a view 300 high and a text of 500.5, this gives 200 + 300 = 500, the same as the inner
    // area's height.
    story->setPosition(kStoryIndent, std::trunc(textHeight - viewHeight) + viewHeight);
    view->scrollToTop();
}

void TaskDialog::frontOrBackPage(bool forward) {
    // A result of 0 means no story lies that way, and the present one stays.
    if (const int next = isNextShowReadBtn(*m_storyTask, m_storyItemId, forward)) refreshStory(next);
}

int TaskDialog::isNextShowReadBtn(const TaskObject& task, int itemId, bool forward) {
    const std::vector<int> ids = targetIds(task);
    const int start = indexOf(ids, itemId);
    const int last = static_cast<int>(ids.size()) - 1;
    const int step = forward ? 1 : -1;
    // Steps over targets without a story until one is found. The arrows follow the index being
    // tried: at index 0 of three, left goes and right stays. An id that isn't among the targets
    // must give a negative start, which skips the loop.
    for (int index = start + step; start >= 0 && index >= 0 && index <= last; index += step) {
        showStoryArrows(index > 0, index < last);
        if (hasStory(ids[index])) return ids[index];
    }
    return 0;
}

void TaskDialog::showStoryArrows(bool left, bool right) {
    setShown("Button_left", left);
    setShown("Button_right", right);
}

void TaskDialog::backToListDetailDialog() {
    auto* back = require<Widget>("btn_Back_Detail");
    showPage(back->getTag() == kBackToListTag ? Page::List : Page::Detail);
    // Cleared only after it was read above, so that a story opened next from the detail page leads
    // back there.
    back->setTag(0);
    CastleUIManager::hideMsgBubbleOn(this);
}

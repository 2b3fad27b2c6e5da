/*
 * Sets up one map object in two stages: init copies its config and settles its ids, and
 * bindTexture later hangs a single child under kBodyTag, picked by the node's type. Measuring, hit
 * tests, dimming and animation find that child again by its tag, and do nothing or answer zero or
 * false while there is none. What a monster is told before its fighter exists is kept in the node
 * and handed over when the fighter is made. Digging is a timer of its own, which ends by posting a
 * message.
 */
#include "dungeon/map/ScrollMapNode.h"

#include "app/Messages.h"
#include "battle/actor/RoundActor.h"
#include "battle/view/ActionCreator.h"
#include "battle/view/CommonBar.h"
#include "config/ids/Devices.h"
#include "dungeon/Services.h"
#include "model/EquipmentObject.h"
#include "model/ItemGameObject.h"

using namespace engine;
using namespace dungeon;

namespace {

constexpr int kHintZOrder = 10;
constexpr int kDimmedOpacity = 100;
constexpr int kDigBarTag = 515;
constexpr int kDigBarZOrder = 20;
constexpr char kDigTimer[] = "dig";

// Layouts number doors, controllers and portals from 1; the device table has a row for each number.
int deviceIdOf(const MapNodeConfig& config) {
    // Number 1 gives firstRow and number 3 gives firstRow + 2. A number outside 1..rows passes
    // through unchanged.
    const auto numbered = [id = config.unitId](int firstRow, int rows) {
        return id >= 1 && id <= rows ? firstRow + id - 1 : id;
    };
    switch (config.type) {
        case NodeType::chest:
        case NodeType::box:
        case NodeType::pack:
            // A container with id 0 or -1 is rolled here, once, so its name, picture and contents
            // all go by the same id afterwards.
            return isAnyOf(config.unitId, 0, -1) ? drops().getMapNodeIdByLuck(config.type) : config.unitId;
        case NodeType::control_door: return numbered(device::kFirstControlDoor, device::kControlDoorKinds);
        case NodeType::controller: return numbered(device::kFirstController, device::kControlDoorKinds);
        case NodeType::portal: return numbered(device::kFirstPortal, device::kPortalKinds);
        default: return config.unitId;
    }
}

}  // namespace

ScrollMapNode* ScrollMapNode::create(const MapNodeConfig& config, bool isChildInBattle, enumDungeonType dungeonId) {
    return make<ScrollMapNode>(config, isChildInBattle, dungeonId);
}

ScrollMapNode* ScrollMapNode::create(ItemGameObject* icon) {
    return make<ScrollMapNode>(icon);
}

ScrollMapNode::ScrollMapNode() {
    // Lets an opacity set on the node reach its children as well.
    setCascadeOpacityEnabled(true);
}

ScrollMapNode::~ScrollMapNode() = default;

bool ScrollMapNode::init(const MapNodeConfig& config, bool isChildInBattle, enumDungeonType dungeonId) {
    m_config = config;
    m_type = config.type;
    m_unitId = deviceIdOf(config);
    m_level = config.level;
    m_roomId = config.roomId;
    m_cellId = config.cellId;
    m_isUsed = config.isUsed;
    m_isUnlocked = config.isUnlocked;
    m_dungeonId = dungeonId;
    m_isChildInBattle = isChildInBattle;
    // Only a down door in an endless run counts; bindTexture then gives it an animation in place
    // of the plain door picture.
    m_isOnceDoor = m_type == NodeType::down_door && mapModel().isEndless();
    // The quality comes from the table for now, so that it can be asked for before the fighter
    // exists. bindMonster and takeBackActor replace it with the fighter's own.
    if (const actorConfigInfo* unit = m_type == NodeType::group ? GameData::getActorInfoFromMap(m_unitId) : nullptr) {
        m_monsterQuality = static_cast<EnumMonsterType>(unit->quality);
    }
    setPosition(config.x, config.y);
    return true;
}

bool ScrollMapNode::init(ItemGameObject* icon) {
    if (!icon) return false;
    const ItemObject& object = *icon->getItem();
    m_type = NodeType::item;
    m_unitId = object.getUnitID();
    m_level = object.getLevel();
    // The item getters read m_config, so a dropped item copies its figures there just as a
    // configured one would have them.
    m_config.count = object.getCount();
    // Only equipment has a quality of its own; other items carry IQAny.
    m_config.quality = object.isEquipment() ? object.getQuality() : IQAny;
    if (const EquipmentObject* piece = icon->getItem()->asEquipment()) {
        m_config.luck = static_cast<int>(piece->getProperty(EnumBaseProperty::Luck));
        m_config.penetration = static_cast<int>(piece->getProperty(EnumBaseProperty::Penetration));
    }
    m_itemGameObject = icon;
    // The icon is the body already. Without this mark bindTexture would make a second icon from
    // the copied figures.
    m_isTextureBound = true;
    addChild(icon->getNode(), 1, kBodyTag);
    return true;
}

// ---- What and where it is

std::string ScrollMapNode::getLocalName() const {
    // The id is looked up in the device table whatever the node's type. No row gives an empty
    // name, which isShowBubble takes as no bubble.
    const baseDeviceInfo* device = GameData::getDeviceInfoFromMap(m_unitId);
    return device ? localized(device->local_name) : std::string();
}

ItemGameObject* ScrollMapNode::getItemGameObject() const {
    return m_itemGameObject;
}

bool ScrollMapNode::IsBgDoor() const {
    using enum enumMapNodeType;
    return isAnyOf(m_type, up_door, down_door, portal, hide_door_in, hide_door_out);
}

bool ScrollMapNode::IsUseArmature(enumMapNodeType type) {
    using enum enumMapNodeType;
    return isAnyOf(type, chest, box, pack, statue, control_door, controller, trap, portal);
}

bool ScrollMapNode::isUndiscovered() const {
    return isAnyOf(m_type, NodeType::hide_door_in, NodeType::black_market) && !m_isUnlocked;
}

void ScrollMapNode::setKeyId(int key) {
    if (key != 0) m_keyId = key;
}

int ScrollMapNode::getFloor() const {
    // Worked out from the cell each time, so setCellId also moves the node to that cell's floor.
    return MapManager::getFloor(m_cellId);
}

int ScrollMapNode::getFloorKey() const {
    return MapManager::floorKeyOf(getFloor(), m_keyId);
}

void ScrollMapNode::addLinkNode(ScrollMapNode* node) {
    m_linkedNodes.push_back(node);
}

void ScrollMapNode::clearLinkNodes() {
    m_linkedNodes.clear();
}

// ---- Monsters

RoundActor* ScrollMapNode::getActor() const {
    // Null until bindMonster or takeBackActor has hung a fighter here, so callers must test it.
    return getChildByTag<RoundActor>(kBodyTag);
}

void ScrollMapNode::takeBackActor(RoundActor* monster) {
    // The fighter still stands where the battle left it; the node's own origin is its place on the
    // map.
    monster->setPosition({});
    monster->setVisible(true);
    addChild(monster, 0, kBodyTag);
    m_monsterQuality = monster->getQualityLevel();
    m_isChildInBattle = false;
    // Keeps a later bindTexture from creating a second fighter beside this one.
    m_isTextureBound = true;
}

void ScrollMapNode::setOriginId(int serial, int group) {
    // Serial 7 of group 3 becomes 3007, and getGroupId divides it back to 3. This holds while
    // serials stay within 0..999.
    m_originId = serial + group * kOriginsPerGroup;
    if (RoundActor* monster = getActor()) monster->setOriginId(serial, group);
}

int ScrollMapNode::getMonsterStandSlot() const {
    const RoundActor* monster = getActor();
    // A standing fighter's own slot wins; m_standSlot answers for the time before there is one.
    return monster ? monster->getStandingSlot() : m_standSlot;
}

void ScrollMapNode::setMonsterStandSlot(int slot) {
    const actorConfigInfo* unit = GameData::getActorInfoFromMap(m_unitId);
    // A giant takes kGiantSlot whatever slot was asked for. The result is stored even without a
    // fighter, and bindMonster passes it on.
    m_standSlot = unit && unit->size == battle::kGiantSize ? battle::kGiantSlot : slot;
    if (RoundActor* monster = getActor()) monster->setStandingSlot(m_standSlot);
}

void ScrollMapNode::addOptionStr(int traitId) {
    // Ids without a table row are dropped. Adding 12 to "3" gives "3:12". bindMonster reads the
    // string when it makes the fighter, so a trait added later does not reach one already
    // standing.
    if (!GameData::getCharactorInfoFromMap(traitId)) return;
    if (!m_config.optionStr.empty()) m_config.optionStr += ':';
    m_config.optionStr += std::to_string(traitId);
}

void ScrollMapNode::reduceToturMonster(float factor) {
    // Only remembered here; bindMonster applies it to the fighter it creates, so it must be set
    // before binding.
    if (m_type == NodeType::group) m_tutorialReduce = factor;
}

// ---- Drawing

Node* ScrollMapNode::body() const {
    return getChildByTag(kBodyTag);
}

std::string ScrollMapNode::getResourceBy(enumDungeonType theme, enumMapNodeType type) {
    // The hidden room differs only in its walls. A type not listed gives an empty name, which
    // createChildSprite takes as nothing to draw.
    const bool hidden = theme == enumDungeonType::HiddenRoom;
    switch (type) {
        case NodeType::up_door: return "up.png";
        case NodeType::down_door: return "down.png";
        case NodeType::main_door:
        case NodeType::exit_door: return "main.png";
        case NodeType::barrier: return "barrier.png";
        case NodeType::left_wall: return hidden ? "bianjieqiang_ycfj1.png" : "leftwall.png";
        case NodeType::right_wall: return hidden ? "bianjieqiang_ycfj2.png" : "rightwall.png";
        default: return {};
    }
}

std::string ScrollMapNode::getBgFileBy(enumDungeonType theme) {
    return theme == enumDungeonType::HiddenRoom ? "yincfj1.png" : "bg.png";
}

void ScrollMapNode::bindTexture() {
    // Marked as bound before the work starts, so a second call does nothing even if the first one
    // found no table row or left the monster out.
    if (std::exchange(m_isTextureBound, true)) return;

    if (m_type == NodeType::group) {
        bindMonster();
    } else if (m_type == NodeType::item) {
        bindItem();
    } else if (IsUseArmature(m_type) || m_type == NodeType::dump) {
        // A dump is a still picture, but its texture comes from a device row like those of the
        // animated devices.
        bindDevice();
    } else if (m_isOnceDoor) {
        // Has to be tested before the last branch, which would give this door the ordinary
        // down.png.
        createChildSprite("anim/device/shengjiangmen_jianyu");
    } else if (m_type == NodeType::guide_point) {
        createChildSprite("anim/ui/yindaodidian");
    } else if (isAnyOf(m_type, NodeType::hide_door_in, NodeType::hide_door_out)) {
        createChildSprite("men_ycfj1.png");
    } else if (m_type == NodeType::black_market) {
        createChildSprite("black_market.png");
    } else {
        createChildSprite(getResourceBy(m_dungeonId, m_type));
    }
    // The body is built but the whole node stays unseen. setIsUnlocked only changes the flag, so
    // whoever finds the object must also make it visible.
    if (isUndiscovered()) setVisible(false);
}

void ScrollMapNode::bindMonster() {
    // The fighter is away; takeBackActor will hang it here when it returns.
    if (m_isChildInBattle) return;
    RoundActor* monster = formation().createActor(m_unitId, 0, true, m_level);
    if (!monster) return;

    // m_originId already has the group folded in, as in 3007, hence the group 0.
    monster->setOriginId(m_originId, 0);
    monster->bindSpriteWithFile();
    monster->hideHealthBar();
    monster->setAnchorPoint(anchor::kBottom);
    monster->setStandingSlot(m_standSlot);
    monster->setActualWidth(static_cast<float>(formation().getSlotWidth()));
    monster->setArmatureScale();
    monster->loadRandomCharactor(m_config.optionStr);
    m_monsterQuality = monster->getQualityLevel();
    addChild(monster, 0, kBodyTag);
    // 0 is the field's default and means that no reduction was asked for.
    if (m_tutorialReduce != 0) monster->reduceToturMonster(m_tutorialReduce);
}

void ScrollMapNode::bindItem() {
    // Remade from the stored figures, luck and penetration included, so that a piece keeps what it
    // had rolled.
    m_itemGameObject = ItemGameObject::create(DropsManager::createItemObject(
        m_unitId, m_config.count, m_level, m_config.quality, m_config.luck, m_config.penetration));
    if (!m_itemGameObject) return;
    m_itemGameObject->setBgVisible(false);
    m_itemGameObject->setCountLabel(1);
    addChild(m_itemGameObject->getNode(), 0, kBodyTag);
}

void ScrollMapNode::bindDevice() {
    const baseDeviceInfo* device = GameData::getDeviceInfoFromMap(m_unitId);
    // The node is left without a body, which the drawing methods allow for.
    if (!device) return kit::report(formatText("no device row %d", m_unitId));

    // Doors, levers and portals keep dialog 0, whatever their row says.
    if (!isAnyOf(m_type, NodeType::control_door, NodeType::controller, NodeType::portal)) m_dialogId = device->dialog;
    createChildSprite(device->texture);
    // Has to follow createChildSprite, because it swaps the picture of a body that must already be
    // there.
    if (m_type == NodeType::dump && m_isUsed) showSearchedDump();
}

void ScrollMapNode::createChildSprite(const std::string& name) {
    if (name.empty()) return;
    // Decided by the node's type, not by the name, so an animated type must be given the name of
    // an animation.
    const bool isAnimated = IsUseArmature(m_type) || m_isOnceDoor || m_type == NodeType::guide_point;
    if (!isAnimated) {
        Sprite* picture = kit::sprite(name);
        // The picture stands on the node's position instead of being centred on it.
        picture->setAnchorPoint(anchor::kBottom);
        return addChild(picture, 0, kBodyTag);
    }

    Node* animation = ActionCreator::createArmature(name);
    addChild(animation, 0, kBodyTag);
    // It only ever shrinks: with a reach of 30 the limit is 60, so a ring 120 wide is drawn at
    // half its scale and one 40 wide is left alone.
    if (m_type == NodeType::guide_point) {
        // No wider than the span where the leader meets it, so that standing on the ring is reaching the mark.
        if (const float width = animation->getBoundingBox().size.width; width > 2 * kGuideReach)
            animation->setScale(animation->getScale() * 2 * kGuideReach / width);
        playMovement("yindaodidian");
    } else if (m_isUsed && m_type != NodeType::portal) {
        // A device that was used before it was bound appears open at once. Portals are left out
        // because they go on idling after use.
        playMovement(kOpenMovement);
    } else if (m_type == NodeType::portal || m_isOnceDoor) {
        playMovement(kIdleMovement);
    }
}

void ScrollMapNode::playMovement(const std::string& movement) {
    // Does nothing when no animation is found under the tag, so callers need not check first.
    if (auto* armature = getChildByTag<Armature>(kBodyTag)) armature->play(movement);
}

int ScrollMapNode::getHeight() const {
    return body() ? static_cast<int>(body()->getBoundingBox().size.height) : 0;
}

bool ScrollMapNode::isContainerPos(const Vec2& worldPoint) const {
    if (!body()) return false;
    if (m_itemGameObject) return m_itemGameObject->hitTest(worldPoint);
    // The body's box is in this node's coordinates, so the world point is converted before the
    // test.
    return body()->getBoundingBox().contains(convertToNodeSpace(worldPoint));
}

std::string ScrollMapNode::getAssistIcon() const {
    using enum enumMapNodeType;
    if (isAnyOf(m_type, up_door, exit_door, portal)) return "shang.png";
    if (m_type == down_door) return "xia.png";
    // A locked gate is caught here; once unlocked it falls through to the list below and gets the
    // hand.
    if (m_type == barrier || (m_type == control_door && !m_isUnlocked)) return "jiaohuan.png";
    const bool isHandled = isAnyOf(m_type, chest, box, pack, statue, control_door, controller, dump, hide_door_in,
                                   hide_door_out, black_market);
    return isHandled ? "shou.png" : "";
}

void ScrollMapNode::showHelpIcon() {
    // Both kinds of hint use kHintTag, so clearing first keeps it to one hint at a time.
    hideHelpIcon();
    if (m_type == NodeType::group) {
        RoundActor* monster = getActor();
        // A fallen or absent monster gives no warning.
        if (!monster || monster->getIsDead()) return;
        Sprite* warning = kit::sprite("warning.png");
        warning->setPosition(monster->getPosition() + Vec2(0, monster->getHeight()));
        addChild(warning, kHintZOrder, kHintTag);
        ActionCreator::runDuangAction(warning, 0.2f, 1.5f);
        monster->setTextureScaleX(EFaceOritation::Current);
    } else if (const std::string icon = getAssistIcon(); !icon.empty()) {
        Sprite* hint = kit::sprite(icon);
        // Half the body's height, since the body stands on the node's origin.
        hint->setPosition(0, getHeight() / 2.0f);
        addChild(hint, kHintZOrder, kHintTag);
        ActionCreator::runBlinkAction(hint, 2, 160, 50);
    }
}

void ScrollMapNode::hideHelpIcon() {
    removeChildByTag(kHintTag);
}

void ScrollMapNode::hide() {
    setDimmed(true);
}

void ScrollMapNode::reveal() {
    setDimmed(false);
}

void ScrollMapNode::setDimmed(bool dimmed) {
    // For an item only the icon's sprite is dimmed. A monster is hidden outright, while everything
    // else fades to 100 of 255.
    Node* shown = m_itemGameObject ? m_itemGameObject->getSprite() : body();
    if (!shown) return;
    if (m_type == NodeType::group) {
        shown->setVisible(!dimmed);
    } else {
        shown->setOpacity(dimmed ? kDimmedOpacity : 255);
    }
}

// ---- Digging

void ScrollMapNode::startDig(float seconds, const Vec2& screenPos) {
    // With no main scene no timer starts, so kDigComplete is not posted either.
    Node* screen = ui().getMainScene();
    if (!screen) return;
    CommonBar* bar = CommonBar::create("progress_blue.png", "progress_blue_bg.png", anchor::kLeft, {1, 0});
    bar->updateValue(0);
    bar->setPosition(screenPos);
    // The bar hangs on the main scene, not on this node, because its place is given in screen
    // coordinates. updateProgressBar finds it again by the tag.
    screen->addChild(bar, kDigBarZOrder, kDigBarTag);

    m_digDuration = seconds;
    m_digElapsed = 0;
    schedule(kDigTimer, 0.1f, [this](float dt) { updateProgressBar(dt); });
    hideHelpIcon();
}

void ScrollMapNode::updateProgressBar(float dt) {
    m_digElapsed += dt;
    auto* bar = ui().findOnScene<CommonBar>(kDigBarTag);
    if (!bar) return;
    // In percent: 0.5 s into a dig of 2 s shows 25.
    bar->updateValue(m_digElapsed / m_digDuration * 100);
    if (m_digElapsed < m_digDuration) return;

    // Timer and bar go before the message is sent, so a listener that starts another dig at once
    // does not lose the new ones here.
    unschedule(kDigTimer);
    bar->removeFromParent();
    notifications().post(msg::kDigComplete);
}

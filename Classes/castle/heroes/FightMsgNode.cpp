/*
 * Puts a panel with a message list on the main scene and breaks each message into lines by an
 * estimate of its characters' widths. showFightMsgNode creates and places the panel; its buttons
 * close it or insert a line at the top of the list.
 */
#include "castle/heroes/FightMsgNode.h"

#include "app/CSBCreator.h"
#include "config/TextUtil.h"
#include "ui/CastleUIManager.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kPanelTag = 233;
constexpr int kMostRepeats = 20;
constexpr int kEmsPerLine = 20;

}  // namespace

FightMsgNode* FightMsgNode::create() {
    return make<FightMsgNode>("FightMsgNode.csb");
}

bool FightMsgNode::init(const std::string& layout) {
    m_root = CSBCreator::create(layout);
    if (!m_root) return false;
    addChild(m_root, 10, "UI");
    setName(layout);
    m_list = require<ListView>("msglistview");
    m_list->setItemsMargin(0);
    addEvents();
    return true;
}

void FightMsgNode::showFightMsgNode() {
    const CastleUIManager* ui = CastleUIManager::sharedInstance();
    // The panel is looked up by its tag, so a second call while one is open creates nothing, as
    // does a call without a main scene.
    FightMsgNode* panel = ui->getMainScene() && !ui->findOnScene(kPanelTag) ? create() : nullptr;
    if (!panel) return;
    ui->getMainScene()->addChild(panel, zorder::kMessage, kPanelTag);
    // Placed only after it has joined the scene, because setUIPos converts a world point and that
    // depends on the parents.
    panel->setUIPos(CastleUIManager::getPosAt(0.5f, 0.6f), anchor::kCenter, ui->getScaleFactor());
}

void FightMsgNode::addEvents() {
    kit::onClick(require<Button>("close"), [this] { hideDialog(); });
    kit::onClick(require<Button>("textBtn"), [this] { addItemToListView(); });
}

void FightMsgNode::setUIPos(Vec2 worldPoint, Vec2 anchor, float scale) {
    // The scale has to be set before the conversion below, which takes it into account.
    if (scale != 1) setScale(scale);
    m_root->setAnchorPoint(anchor);
    m_root->setPosition(convertToNodeSpace(worldPoint));
}

void FightMsgNode::addItemToListView() {
    std::string line;
    for (int repeats = random::index(kMostRepeats); repeats > 0; --repeats) line += "ABCD";
    Text* message = Text::create(line);
    formatTextString(*message);
    m_list->insertCustomItem(message, 0);
    m_list->scrollToTop();
}

// A character of several bytes is counted a tenth of the list's height wide, any other half that. Lines break between
// characters, never inside one.
void FightMsgNode::formatTextString(Text& message) const {
    // ASCII bytes end at 0x7F and the first byte of a longer UTF-8 character is at least 0xC2, so
    // this limit parts the two cleanly.
    constexpr unsigned char kFirstWideByte = 0x82;
    constexpr float kLinesInView = 10;
    const auto [width, height] = m_list->getContentSize();
    // Cut to a whole size: a list 450 wide gives 22, not 22.5.
    message.setFontSize(static_cast<float>(static_cast<int>(width / kEmsPerLine)));

    const float wide = height / kLinesInView;
    const std::vector<std::string> characters = text::utf8Characters(message.getString());
    std::vector<std::string> lines(1);
    float running = 0;
    for (std::size_t at = 0; at < characters.size(); ++at) {
        const std::string& character = characters[at];
        lines.back() += character;
        running += static_cast<unsigned char>(character.front()) >= kFirstWideByte ? wide : wide / 2;
        // The character that reaches the width still belongs to its line. With a list of 400 by
        // 300 a wide character counts 30, so the line breaks after the 14th, at 420. The second
        // test keeps an empty line from following the last character.
        if (running >= width && at + 1 < characters.size()) {
            lines.emplace_back();
            running = 0;
        }
    }
    // An empty message still has one line. In a list 300 high, three lines make 90.
    message.setContentSize({width, static_cast<float>(lines.size()) * height / kLinesInView});
    message.setString(text::join(lines, "\n"));
}

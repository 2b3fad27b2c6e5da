/*
 * Builds node trees and timeline actions from JSON layout files. For a tree, readNode() picks a
 * creator by the "type" key, applies the keys common to all nodes, reads the children recursively
 * and then reports the node to the caller. One node that cannot be created makes the whole layout
 * fail. For a timeline, the chosen clip is wrapped in a Timeline, which looks up its nodes by name
 * when it first starts and poses them on each update.
 */
#include "engine/widget/LayoutLoader.h"

#include <filesystem>

#include "engine/action/Action.h"
#include "engine/animation/Armature.h"
#include "engine/animation/Clip.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Json.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/widget/Button.h"
#include "engine/widget/EditBox.h"
#include "engine/widget/ImageView.h"
#include "engine/widget/ListView.h"
#include "engine/widget/Text.h"

namespace engine {
namespace {

// The root has depth 0, so 64 levels are read and a node at depth 64 fails the layout. This bounds
// the recursion of readNode().
constexpr int kDeepestNesting = 64;

// The enumerator at the place that the text has among `names`.
template <class Enum>
Enum choose(const Json& json, std::initializer_list<std::string_view> names, Enum fallback) {
    // The position is cast straight to the enum, so each list must follow the order of the
    // enumerators; a new enumerator in the middle would shift the meaning of the texts. Text that
    // is not listed gives the fallback.
    const int index = indexOf(names, json.text());
    return index < 0 ? fallback : static_cast<Enum>(index);
}

void readLabel(const Json& json, Label& label) {
    label.setString(json["text"].text());
    label.setStyle({json["font"].text(), json["fontSize"].number(20), json["textColor"].color(),
                    json["outline"].number(), json["outlineColor"].color(colors::kBlack)});
}

Node* createSprite(const Json& json) {
    Sprite* sprite = json["slice"].flag() ? NineSlice::create() : Sprite::create();
    sprite->setPicture(json["image"].text());
    sprite->setFlippedX(json["flipX"].flag());
    if (json["blend"].text() == "add") sprite->setBlend(Blend::Add);
    return sprite;
}

Node* createArmature(const Json& json) {
    const std::filesystem::path file = json["file"].text();
    // The armature is looked up by the file name without folder and extension: "actors/hero.json"
    // gives "hero". A file that does not load gives null, which fails the layout.
    Armature* armature = armatures().load(file) ? Armature::create(file.stem().string()) : nullptr;
    if (armature) armature->play(json["movement"].text());
    return armature;
}

Node* createImage(const Json& json) {
    ImageView* image = ImageView::create(json["image"].text());
    image->setSliced(json["slice"].flag());
    // Flips the inner picture, not the widget.
    image->getRenderer()->setFlippedX(json["flipX"].flag());
    return image;
}

Node* createText(const Json& json) {
    Text* text = Text::create();
    readLabel(json, *text->getLabel());
    text->getLabel()->setMaxWidth(json["maxWidth"].number());
    text->setAlignment(choose(json["align"], {"left", "center", "right"}, Align::Left),
                       choose(json["valign"], {"top", "center", "bottom"}, VerticalAlign::Top));
    return text;
}

Node* createButton(const Json& json) {
    Button* button = Button::create(json["normal"].text(), json["pressed"].text(), json["disabled"].text());
    button->setSliced(json["slice"].flag());
    // The key may be a flag or a number: the fallback for a value that is no flag is whether the
    // number differs from 0, so 0.1 turns the zoom on.
    button->setPressedZoomEnabled(json["zoom"].flag(json["zoom"].number() != 0));
    button->setTitleOffset(json["titleOffset"].point());
    readLabel(json, *button->getTitleLabel());
    return button;
}

Node* createCheckBox(const Json& json) {
    CheckBox* box = CheckBox::create(json["box"].text(), json["mark"].text());
    box->setSelected(json["selected"].flag());
    return box;
}

Node* createBar(const Json& json) {
    LoadingBar* bar = LoadingBar::create(json["image"].text());
    bar->setPercent(json["percent"].number(100));
    return bar;
}

Node* createEditBox(const Json& json) {
    // Starts with an empty size; readCommonKeys() sets the real one from "size".
    EditBox* box = EditBox::create({}, json["image"].text());
    box->setFontName(json["font"].text());
    box->setFontSize(json["fontSize"].number(20));
    box->setTextColor(json["textColor"].color());
    box->setPlaceholder(json["placeholder"].text());
    box->setText(json["text"].text());
    // Without the key, the box keeps its own default limit.
    if (json["maxLength"]) box->setMaxLength(json["maxLength"].integer());
    return box;
}

Node* readPanel(const Json& json, Panel* panel) {
    if (json["image"]) panel->setBackgroundImage(json["image"].text());
    panel->setBackgroundColor(json["fill"].color(colors::kClear));
    // Falls back to the panel's present setting, so page views, which turn clipping on in their
    // constructor, keep it unless "clip" says otherwise.
    panel->setClippingEnabled(json["clip"].flag(panel->isClippingEnabled()));
    return panel;
}

Node* readScrollView(const Json& json, ScrollView* view) {
    view->setDirection(
        choose(json["direction"], {"none", "vertical", "horizontal", "both"}, ScrollDirection::Vertical));
    view->setBounceEnabled(json["bounce"].flag());
    // Matters for plain scroll views; a list replaces it with the total of its items at its next
    // layout.
    view->setInnerContainerSize(json["innerSize"].size());
    return readPanel(json, view);
}

Node* createList(const Json& json) {
    ListView* list = ListView::create();
    list->setItemsMargin(json["margin"].number());
    list->setGravity(choose(json["gravity"], {"start", "center", "end"}, ListGravity::Center));
    return readScrollView(json, list);
}

Node* createByType(const Json& json) {
    static const std::map<std::string, Node* (*)(const Json&)> kCreators{
        {"node", [](const Json&) { return Node::create(); }},
        {"sprite", createSprite},
        {"armature", createArmature},
        {"particles", [](const Json& node) -> Node* { return ParticleSystem::create(node["file"].text()); }},
        {"panel", [](const Json& node) { return readPanel(node, Panel::create()); }},
        {"image", createImage},
        {"text", createText},
        {"button", createButton},
        {"checkbox", createCheckBox},
        {"bar", createBar},
        {"scroll", [](const Json& node) { return readScrollView(node, ScrollView::create()); }},
        {"list", createList},
        {"pages", [](const Json& node) { return readPanel(node, PageView::create()); }},
        {"edit", createEditBox},
    };
    // An unknown type gives null, and readNode() passes that up to the root.
    const auto creator = kCreators.find(json["type"].text());
    return creator == kCreators.end() ? nullptr : creator->second(json);
}

void readCommonKeys(const Json& json, Node& node) {
    node.setName(json["name"].text());
    node.setTag(json["tag"].integer(Node::kNoTag));
    node.setPosition(json["pos"].point());
    // Set only when given, because setContentSize() makes a size count as the widget's own: an
    // image would then stop following its picture.
    if (json["size"]) node.setContentSize(json["size"].size());
    node.setAnchorPoint(json["anchor"].point(node.getAnchorPoint()));
    const Vec2 scale = json["scale"].point({1, 1});
    node.setScale(scale.x, scale.y);
    node.setRotation(json["rotation"].number());
    node.setLocalZOrder(json["z"].integer());
    node.setVisible(json["visible"].flag(true));
    node.setColor(json["color"].color());
    node.setOpacity(json["opacity"].integer(255));
    node.setCascadeOpacityEnabled(true);
    node.setCascadeColorEnabled(true);
    if (auto* widget = dynamic_cast<Widget*>(&node)) {
        widget->setSwallowTouches(json["swallow"].flag(true));
        // Keeps the type's own default when the key is absent; an edit box, for example, turns
        // touch on in its constructor.
        widget->setTouchEnabled(json["touch"].flag(widget->isTouchEnabled()));
        widget->setEnabled(json["enabled"].flag(true));
    }
}

Node* readNode(const Json& json, const std::function<void(Node*)>& onCreated, int depth) {
    Node* node = depth < kDeepestNesting ? createByType(json) : nullptr;
    if (!node) return nullptr;
    // Must come before the children, since addPage() gives each page the size that the page view
    // has at that moment.
    readCommonKeys(json, *node);
    for (const Json& entry : json["children"].elements()) {
        Node* child = readNode(entry, onCreated, depth + 1);
        if (!child) return nullptr;
        if (auto* pages = dynamic_cast<PageView*>(node)) {
            // Pages must be panels. For another kind of node the cast gives null, which addPage()
            // ignores.
            pages->addPage(dynamic_cast<Panel*>(child));
        } else {
            node->addChild(child);
        }
    }
    // Runs before the caller attaches this node, so the handler sees the finished subtree but no
    // parent yet.
    if (onCreated) onCreated(node);
    return node;
}

// Poses the nodes named by the clip's tracks. Nodes are looked up once, in start(), and update()
// samples each track against the rest pose recorded there.
class Timeline final : public Action {
public:
    // The base is initialised first, so the duration is read before the clip is moved from.
    explicit Timeline(Clip clip) : Action(clip.duration), m_clip(std::move(clip)) {}

    // A looping timeline is started again and again, but the rest poses are those of the first time.
    void start(Node* root) override {
        Action::start(root);
        // Recording the poses anew would make each round build on the last pose of the one before.
        if (!m_actors.empty()) return;
        for (const auto& [name, track] : m_clip.tracks) {
            Node* node = root->find(name);
            // Tracks without a node are skipped, and the root itself is left alone so that its
            // owner can place it.
            if (!node || node == root) continue;
            const Pose rest{node->getPosition(),
                            node->getRotation(),
                            {node->getScaleX(), node->getScaleY()},
                            static_cast<float>(node->getOpacity()) / 255};
            // Points into m_clip, which must not change after this.
            m_actors.push_back({node, &track, rest});
        }
    }

    void update(float fraction) override {
        for (const auto& [node, track, rest] : m_actors) {
            // The fraction runs over the whole clip: 0.25 of a duration of 2 samples at 0.5.
            const Pose pose = track->sample(rest, fraction * getDuration());
            node->setPosition(pose.position);
            node->setRotation(pose.rotation);
            node->setScale(pose.scale.x, pose.scale.y);
            // A negative display index hides the node through its opacity, leaving its visible
            // flag alone. The clamp keeps the result within 0 to 255; 0.5 gives 127.
            node->setOpacity(pose.display < 0 ? 0 : static_cast<int>(std::clamp(pose.opacity, 0.0f, 1.0f) * 255));
        }
    }

private:
    struct Actor {
        // Keeps the node alive if it leaves the tree while the timeline still runs.
        RefPtr<Node> node;
        const Track* track;
        Pose rest;
    };

    Clip m_clip;
    std::vector<Actor> m_actors;
};

}  // namespace

Node* loadLayout(const std::string& path, const std::function<void(Node*)>& onCreated) {
    const auto document = loadJson(path);
    Node* root = document ? readNode(Json(*document)["root"], onCreated, 0) : nullptr;
    if (!root) {
        reportProblem("cannot load layout " + path);
        files::reportUnreadable(path);
    }
    return root;
}

Action* loadTimeline(const std::string& path, const std::string& clip, bool loop) {
    if (const auto document = loadJson(path)) {
        for (const auto& [name, json] : Json(*document)["clips"].members()) {
            // An empty name matches the first clip met, since the loop returns on its first match.
            if (!clip.empty() && name != clip) continue;
            Action* timeline = construct<Timeline>(Clip(json));
            return loop ? act::repeatForever(timeline) : timeline;
        }
    }
    logLine("cannot load the timeline of " + path);
    return nullptr;
}

}  // namespace engine

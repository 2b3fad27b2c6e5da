/*
 * Builds a figure from shared rig data and poses it when it is visited for drawing. One index
 * serves the data's bones, the live bones and a list of poses, since all three keep the data's
 * order. play() picks a clip and resets the clock, update() moves the clock and reports the end,
 * and visit() turns the clock into a pose. For that, localPoses() samples the bones in their
 * parents' spaces, and applyPose() brings them into the armature's space and writes them to the
 * nodes.
 */
#include "engine/animation/Armature.h"

#include "engine/animation/ArmatureData.h"
#include "engine/base/Callback.h"

namespace engine {
namespace {

// Bones lie behind whatever is attached to the figure, unless that is given a negative z-order.
constexpr int kBoneZOrder = 0;

// Hidden displays are left out. The optional keeps an empty Rect at the origin from being united
// with the first real box; with nothing shown the result is that empty Rect.
Rect boxOfShownPictures(const std::vector<Bone*>& bones) {
    std::optional<Rect> all;
    for (const Bone* bone : bones) {
        for (const Sprite* display : bone->getDisplays()) {
            if (!display->isVisible()) continue;
            const Rect box = bone->getTransform().apply(display->getBoundingBox());
            all = all ? all->united(box) : box;
        }
    }
    return all.value_or(Rect{});
}

}  // namespace

Armature::Armature() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

Armature::~Armature() = default;

Armature* Armature::create(std::string_view name) {
    auto* armature = new Armature();
    return adopt(armature, armature->initWithName(name));
}

bool Armature::initWithName(std::string_view name) {
    m_data = armatures().find(name);
    if (!m_data) return false;
    createBones();
    // Has to come before the measuring below, which reads the bones' transforms and which displays
    // are visible.
    applyPose();

    const Rect bounds = m_data->bounds ? *m_data->bounds : boxOfShownPictures(m_bones);
    m_contentOrigin = bounds.origin;
    setContentSize(bounds.size);
    // Puts the anchor on the rig's origin: a box from x = -40 with width 100 gives 0.4. An empty
    // box is skipped, as the division needs a real size.
    if (!bounds.size.isEmpty())
        setAnchorPoint({-bounds.minX() / bounds.size.width, -bounds.minY() / bounds.size.height});
    return true;
}

void Armature::createBones() {
    std::multimap<int, Bone*> backToFront;
    for (const ArmatureData::BoneData& data : m_data->bones) {
        Bone* bone = make<Bone>();
        bone->setName(data.name);
        bone->setCascadeColorEnabled(true);
        bone->setCascadeOpacityEnabled(true);
        for (const ArmatureData::Display& display : data.displays) {
            Sprite* sprite = Sprite::createWithFrame(display.frame);
            sprite->setAnchorPoint(anchor::kBottomLeft);
            // Brings the pivot onto the bone's origin: with pivot (10, 20) the picture's lower
            // left corner lies at (-10, -20).
            sprite->setPosition(-display.pivot);
            sprite->setScale(display.scale);
            sprite->setBlend(data.blend);
            bone->addChild(sprite);
            bone->m_displays.push_back(sprite);
        }
        // Stays in the data's order, because parent indices count in it; the multimap sorts for
        // drawing alone and keeps bones of equal zOrder in the order they came.
        m_bones.push_back(bone);
        m_keptBones.emplace_back(bone);
        backToFront.emplace(data.zOrder, bone);
    }
    for (const auto& [zOrder, bone] : backToFront) addChild(bone, kBoneZOrder);
}

bool Armature::hasMovement(std::string_view movement) const {
    return m_data->movements.contains(movement);
}

Bone* Armature::getBone(std::string_view name) const {
    const auto found = std::ranges::find(m_bones, name, &Bone::getName);
    return found == m_bones.end() ? nullptr : *found;
}

bool Armature::play(std::string_view movement, Loop loop) {
    const auto found = m_data->movements.find(movement);
    if (found == m_data->movements.end()) return false;
    // Taken before the clip and clock change, so a movement that interrupts a blend starts from
    // the mixed pose. Without an earlier clip the list is empty and nothing is blended.
    m_blendFrom = m_clip ? localPoses() : std::vector<Pose>();
    m_clip = &found->second;
    m_movement = found->first;
    m_looping = loop == Loop::AsAuthored ? m_clip->loops : loop == Loop::Forever;
    m_time = m_sincePlay = 0;
    m_playing = true;
    m_complete = false;
    applyPose();
    return true;
}

void Armature::onEnter() {
    scheduleUpdate();
    Node::onEnter();
}

// Only time moves here. Posing waits for the drawing, so a figure out of sight or in an undrawn run costs next to
// nothing.
void Armature::update(float dt) {
    if (!m_playing) return;
    m_time += dt * m_speed;
    // Not wrapped when the clip loops, so the blend happens once after play() and not at every
    // round.
    m_sincePlay += dt * m_speed;
    if (m_time < m_clip->duration) return;
    if (m_looping) {
        // Keeps the overshoot: 2.3 in a clip of 2 seconds goes on at 0.3. fmod by a zero duration
        // would give NaN.
        m_time = m_clip->duration > 0 ? std::fmod(m_time, m_clip->duration) : 0;
        return;
    }
    m_time = m_clip->duration;
    m_blendFrom.clear();
    m_playing = false;
    m_complete = true;
    // The state is settled and the name moved to a local first, so the handler may call play()
    // again; nothing here touches the armature afterwards.
    const std::string ended = std::exchange(m_movement, {});
    callKept(m_onComplete, ended);
}

std::vector<Pose> Armature::localPoses() const {
    std::vector<Pose> poses;
    poses.reserve(m_bones.size());
    for (const ArmatureData::BoneData& bone : m_data->bones) {
        Pose pose = bone.rest;
        if (m_clip) {
            if (const auto track = m_clip->tracks.find(bone.name); track != m_clip->tracks.end())
                pose = track->second.sample(pose, m_time);
            if (!m_blendFrom.empty() && m_sincePlay < m_clip->blendSeconds) {
                // poses.size() is the index of the bone in hand. A blendSeconds of 0 never gets
                // here, so the division holds.
                pose = m_blendFrom[poses.size()].blendedTowards(pose, m_sincePlay / m_clip->blendSeconds);
            }
        }
        poses.push_back(pose);
    }
    return poses;
}

void Armature::applyPose() const {
    std::vector<Pose> poses = localPoses();
    for (std::size_t index = 0; index < poses.size(); ++index) {
        Pose& pose = poses[index];
        // Parents come earlier in the list, so the parent's pose is in the armature's space
        // already and one pass resolves whole chains.
        if (const int parent = m_data->bones[index].parent; parent >= 0)
            pose = pose.under(poses[static_cast<std::size_t>(parent)]);
        Bone& bone = *m_bones[index];
        bone.setPosition(pose.position);
        bone.setRotation(pose.rotation);
        bone.setScale(pose.scale.x, pose.scale.y);
        bone.setOpacity(static_cast<int>(std::clamp(pose.opacity, 0.0f, 1.0f) * 255));
        // An index that matches no display, such as -1, hides them all.
        for (int display = 0; Sprite * sprite : bone.m_displays) sprite->setVisible(display++ == pose.display);
    }
}

void Armature::visit(Renderer& renderer, const Transform& parentToWorld) {
    if (!isVisible()) return;
    applyPose();
    Node::visit(renderer, parentToWorld);
}

}  // namespace engine

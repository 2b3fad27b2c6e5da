#pragma once

#include <map>
#include <memory>

#include "engine/scene/Sprite.h"

namespace engine {

struct ArmatureData;
struct Clip;
struct Pose;

// Skeletal animation files, known by their base names. A live armature shares its data, so removing a file is always
// safe.
class ArmatureLibrary {
public:
    bool load(const std::string& path);  // false when missing or malformed
    // Calls back in a later step, also on failure and when the file was loaded already.
    void loadAsync(const std::string& path, std::function<void()> done);
    void remove(const std::string& path);
    bool has(std::string_view name) const { return find(name) != nullptr; }
    std::shared_ptr<const ArmatureData> find(std::string_view name) const;
    // How many files load() has read, each in the step that needed it, for the tests and benchmarks.
    std::size_t getLoadsAtOnce() const { return m_loadsAtOnce; }

private:
    std::map<std::string, std::shared_ptr<const ArmatureData>, std::less<>> m_data;
    std::size_t m_loadsAtOnce = 0;
};

ArmatureLibrary& armatures();

// A child of its armature, whatever its parent in the skeleton: its position is in the armature's own space.
class Bone final : public Node {
public:
    const std::vector<Sprite*>& getDisplays() const { return m_displays; }

private:
    friend class Armature;
    std::vector<Sprite*> m_displays;
};

// A cut-out figure. Its own space has its origin at the rig's origin (the feet), and the anchor starts there. It shows
// its rest pose until a movement plays, and passes its colour and opacity on to bones and attached children.
class Armature : public Node {
public:
    enum class Loop { AsAuthored = -1, Once = 0, Forever = 1 };

    static Armature* create(std::string_view name);  // null when the library has no such data
    Armature();
    ~Armature() override;
    bool initWithName(std::string_view name);

    // Starts from the beginning. An unknown movement changes nothing and gives false. One played once holds its last
    // pose.
    bool play(std::string_view movement, Loop loop = Loop::AsAuthored);
    void stop() { m_playing = false; }
    bool hasMovement(std::string_view movement) const;
    const std::string& getCurrentMovement() const { return m_movement; }  // empty once it has completed
    bool isComplete() const { return m_complete; }
    void setSpeed(float speed) { m_speed = speed; }
    // Called when a movement played once ends; it may remove the armature. Setting replaces.
    void onComplete(std::function<void(const std::string& movement)> handler) { m_onComplete = std::move(handler); }

    const std::vector<Bone*>& getBones() const { return m_bones; }
    Bone* getBone(std::string_view name) const;

    void onEnter() override;
    void update(float dt) override;
    void visit(Renderer& renderer, const Transform& parentToWorld) override;

private:
    void createBones();
    std::vector<Pose> localPoses() const;
    void applyPose() const;

    std::shared_ptr<const ArmatureData> m_data;
    std::vector<Bone*> m_bones;
    RefVector<Bone> m_keptBones;
    const Clip* m_clip = nullptr;
    std::vector<Pose> m_blendFrom;
    std::string m_movement;
    std::function<void(const std::string&)> m_onComplete;
    float m_time = 0;
    float m_sincePlay = 0;
    float m_speed = 1;
    bool m_looping = false;
    bool m_playing = false;
    bool m_complete = false;
};

}  // namespace engine

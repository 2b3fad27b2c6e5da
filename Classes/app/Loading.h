#pragma once

#include <cstdint>
#include <string>

#include "app/EnumJumpType.h"
#include "app/LoadQueue.h"
#include "engine/scene/Layer.h"

namespace engine {
class Armature;
class ListView;
class ProgressBar;
class Text;
}  // namespace engine

// The screen between any two others. It drops the resource groups that the destination does not need and loads the
// ones it does, one entry a frame, behind the keep's opening door or a progress bar.
class Loading : public engine::ColorLayer {
public:
    // The one way to change screens.
    static void gotoLoadingScene(EnumJumpType jump, bool showLoading = true);
    static engine::Scene* createScene(EnumJumpType jump, bool showLoading);

    bool initWithJump(EnumJumpType jump, bool showLoading);
    EnumJumpType getJumpType() const { return m_jump; }
    const LoadQueue& getLoadQueue() const { return m_queue; }
    // A line of the developers' report, cut into lines that fit the report's width.
    static void formatTextString(engine::Text& widget, const std::string& path);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

private:
    // ---- The display and the change of screen ----
    void showLoadingThings();
    void createReportList();
    void addReportToListview(const std::string& line);
    void progressTo(float percent);
    bool isReadyToLeave() const;
    void gotoNextScene();

    // ---- Resource groups ----
    void removeUnusedData() const;
    void addAllResourceFiles();
    void addResourceFiles(const std::string& group);
    void addPvrPlist2LoadList(const std::string& directory, const std::string& kind);
    void addDungeonRun();
    void addDungeonPack();
    void loadAssets();
    void increaseAssetLoadCount(bool movesBar);
    void showLoadedShare();

    EnumJumpType m_jump = JUMP_CASTLE;
    bool m_showLoading = true;
    std::int64_t m_startTime = 0;
    engine::Armature* m_door = nullptr;
    engine::ProgressBar* m_progressBar = nullptr;
    engine::ListView* m_reportList = nullptr;

    LoadQueue m_queue;
    std::size_t m_loadedCount = 0;
    bool m_busy = false;
};

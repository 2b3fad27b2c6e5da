/*
 * Loads a designed layout, wires three of its buttons, and lets one of them open a settings panel
 * that is afterwards only shown or hidden.
 */
#include "app/MainScene.h"

#include "app/CSBCreator.h"
#include "ui/UiKit.h"

using namespace engine;

namespace {

constexpr int kSettingsTag = 100;
constexpr int kSettingsZOrder = 10;

}  // namespace

Scene* MainScene::createScene() {
    return Scene::holding<MainScene>();
}

bool MainScene::init() {
    Node* root = CSBCreator::create("MainScene.csb");
    if (!root) return false;
    addChild(root);
    kit::onClick(root->require<Button>("btn_home"), [] { logLine("onBtnHomeClick"); });
    kit::onClick(root->require<Button>("btn_map"), [] { logLine("onBtnMapClick"); });
    kit::onClick(root->require<Button>("btn_setting"), [this] { toggleSettings(); });
    return true;
}

void MainScene::toggleSettings() {
    logLine("onBtnSettingClick");
    // The tag is the only record of the panel: a press that finds none loads it, and a press that
    // finds it flips its visibility.
    if (Node* settings = getChildByTag(kSettingsTag)) {
        settings->setVisible(!settings->isVisible());
    } else {
        addChild(CSBCreator::create("SettingScene.csb"), kSettingsZOrder, kSettingsTag);
    }
}

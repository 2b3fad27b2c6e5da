#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "model/ItemTypes.h"
#include "player/PlayerTypes.h"
#include "ui/Tags.h"
#include "ui/UiTypes.h"

class Bag;
class BaseDialog;
class DragAgent;
class HeadListLayer;
class HeroBarDialog;
class HeroData;
class HeroDetailDialog;
class ItemBox;
class ItemGameObject;
class ItemObject;
class MapControlDialog;
class ModalLayer;
class MsgInfoBox;
class MsgInfoBubble;
class QuestionDialog;
class RoundActor;
class SkillBox;
class SkillData;
class TreasureDialog;
class TutorialData;
class TutorialDialog;
class WareHouse;
enum class enumLocationType : int;
enum class enumTutoPlace : int;
enum class Uitype : int;

// The UI service. Every screen registers with it as the main scene, and through it opens dialogs, finds them again and
// shows messages. Without a main scene its operations do nothing and its finders give null.
class CastleUIManager : public engine::Node {
public:
    // As a toast's position, this point stands for the middle of the window.
    static constexpr engine::Vec2 kWindowCentre{0.5f, 0.5f};
    // The device's frame in pixels. The application sets it before the service is first used.
    static engine::Size m_deviceResolution;

    static CastleUIManager* sharedInstance();
    CastleUIManager();
    ~CastleUIManager() override;

    // --- The main scene and the status stack (CastleUIManager.cpp) ---

    void setMainScene(engine::Layer* scene);
    // The service hangs under the main scene, so it cannot be left pointing at one that is gone.
    engine::Layer* getMainScene() const { return static_cast<engine::Layer*>(getParent()); }
    void clearMainScene();
    void setSceneEnterFinished();
    void insertAndroidEvent();

    void pushUIStatus(enumUIStatus status) { m_statusStack.push_back(status); }
    void popUIStatus(bool all = false);
    // The screen's own status, or with `bottom` false that of the topmost building dialog.
    enumUIStatus getUIStatus(bool bottom = true) const;

    // Calls the server client back once, after that many seconds on screen.
    void delayCallNetwork(float seconds);
    void tryRestartSchdule();

    // Reports a broken assumption. The player sees nothing and play goes on.
    static void printAssertInfo(const std::string& text);

    bool getIsWaitForFirstTutor() const { return m_isWaitForFirstTutor; }
    void setIsWaitForFirstTutor(bool wait) { m_isWaitForFirstTutor = wait; }

    // --- Fitting the screen (CastleUIManagerFit.cpp) ---

    // Shrinks dialogs on screens narrower than the design.
    float getScaleFactor() const { return m_scaleFactor; }
    void setScaleFactor(float factor) { m_scaleFactor = factor; }
    // The same for the dungeon's HUD, which also gives way to a navigation bar.
    float getSpecialFactor() const { return m_specialFactor; }
    void setSpecialFactor(float factor) { m_specialFactor = factor; }
    float getWidthScale() const { return m_widthScale; }
    void setWidthScale(float scale) { m_widthScale = scale; }

    // The point at these fractions of the visible size.
    static engine::Vec2 getPosAt(float fx, float fy);
    static bool isLongScreen();
    // The width of the notch on the left, in points.
    static float getSafeInset();
    static bool hasNotch();
    static void doAdjustLocation(engine::Node* node, bool left, engine::Vec2 offset = {});
    static void correctSafeArena(engine::Node* layout);
    // The same with another rule for moving one control.
    static void correctSafeArena(engine::Node* layout, void (*adjust)(engine::Node*));
    // For a box anchored at its centre. A width or height of 0 means the node's own.
    static void correctBoxOverDevice(engine::Node* box, float width = 0, float height = 0);
    static void correctBossOverScreen(engine::Node* box, float width, float height, engine::Vec2 point);

    // --- Modal layers (CastleUIManagerModal.cpp) ---

    // The dialog must be a ModalLayerAgent and have a parent. With `react`, a tap outside is passed to it.
    static ModalLayer* showModalLayer(engine::Node* dialog, bool react);
    static void hideModalLayer(engine::Node* dialog);
    void showGuardModalLayer(engine::Node* node, bool react, int guardTag);
    void hideGuardModalLayer(bool removeTarget, int guardTag);
    void showCenterWithModalGuard(engine::Node* node, int zOrder, int nodeTag, bool react, int guardTag);

    // --- Openers and finders (CastleUIManagerOpeners.cpp). A dialog that is open already is left as it is. ---

    void showShopUI(int zOrder, enumShopType shop);
    void showForgingSysUI(int zOrder, int cellId);
    void showInn();
    void showHospital();
    void showHeroBar();
    void showGraveYard();
    void showSkillTrian();
    void showHuntZone();
    void showWarehouse();
    void showGameSettings();
    void showSwitchLanguageDialog();
    void showCloudSettingDialog();
    void showGameDetailMsg();
    void showEnemyDetail(RoundActor* fighter);
    void hideEnemyDetail();
    QuestionDialog* showQuestionDialog(int questionId);
    void showHeroCureInfo();
    void onGotoStore(engine::Object* sender = nullptr);
    static void onSettingBtnClicked();

    // True when it opened a new one. The food-only bag is modal.
    bool showBagDialog(EContainerType container, engine::Vec2 point, bool foodOnly);
    Bag* showBagInSettle(EContainerType container);
    void hideBagDialog();
    void showTutorialDialog(TutorialData* tutorial, float delay);
    void showTutorialSprite(enumTutoPlace place);

    Bag* getBagDialog() const;
    WareHouse* getWareHouse() const;
    HeroBarDialog* getHeroBar() const;
    HeroDetailDialog* getHeroDetailDialog() const;
    MapControlDialog* getMapControlDialog() const;
    TreasureDialog* getTreasureDialog() const;
    TutorialDialog* getTutorialDialog() const;
    BaseDialog* getDialogByTag(int dialogTag) const;
    // Hides and removes the dialog with that tag, if there is one.
    void hideDialogByTag(int dialogTag);
    // The main scene's child with that tag, when it is a T.
    template <class T = engine::Node>
    T* findOnScene(int childTag) const {
        return getMainScene() ? dynamic_cast<T*>(getMainScene()->getChildByTag(childTag)) : nullptr;
    }

    // --- Requests and the text-input box (CastleUIManagerRequests.cpp) ---

    void showCommentRequire();
    void showGotoStoreRequire();
    // The caller keeps the box and shows it as often as it likes. Its field is the child "editbox".
    static engine::Node* createEditBox(const std::string& title, const std::string& hint);
    static void setEditBoxContent(engine::Node* box, const std::string& title, const std::string& hint);
    void showEditBox(engine::Node* box, const std::string& title, const std::string& hint,
                     std::function<void()> onShown);
    void hideEditBox(engine::Node* box);

    // --- Toasts (CastleUIManagerToasts.cpp) ---

    // An identical toast that is still up gives way to the new one.
    void showWeakMsgInfo(const std::string& title, const std::string& text, engine::Vec2 position = kWindowCentre);
    bool isWeakMsgShowing() const { return !m_toasts.empty(); }
    const engine::RefVector<MsgInfoBox>& getPendingToasts() const { return m_toasts; }
    bool tryResetWeakMsg(const std::string& title, const std::string& text);
    void removeMsgBoxFromVector(const MsgInfoBox* toast);
    void stopAndRemoveMsgInfo();
    // Builds the toast without queuing it.
    static MsgInfoBox* getGainItemMsg(ItemGameObject* icon);
    void queueToast(MsgInfoBox* toast, engine::Vec2 position);
    void showGainItemMsgInfo(ItemGameObject* icon, engine::Vec2 position);
    void showResItemMsginfo(int unitId, int count, engine::Vec2 position);
    void pushAndShowItem(ItemObject* item);
    void showAllDropItemMsg(const engine::RefVector<ItemObject>& items);
    void showExtendLocalMsg(const std::string& key);
    // That the disk refused the save. Until it has been read it outlives a change of screen, which clears the rest.
    void showSaveRefused();
    // While steps wait for the disk, a mark at the top of every screen says that the game is not being saved, and
    // why. It goes once they are stored.
    void showUnsavedMark();
    void hideUnsavedMark();
    // Why the game is not being saved, in the words that the mark, the question on quitting and the refusal of a new
    // game share.
    static std::string unsavedReason();

    // --- Banners, bubbles and notices (CastleUIManagerMessages.cpp) ---

    // A banner across the middle of the window, over which no toast is read.
    void showImportantInfo(const std::string& text, float seconds, engine::Sprite* image = nullptr);
    static MsgInfoBubble* showMsgBubbleOn(engine::Node* node, const std::string& title, const std::string& text,
                                          engine::Vec2 position, EnumOritation side, engine::Node* owner,
                                          engine::Size size);
    static void hideMsgBubbleOn(engine::Node* node);
    void showHeroTalkDailog(const std::string& text, Uitype kind, engine::Vec2 position);
    void showHeroTalkDailog(RoundActor* fighter, const std::string& text);
    void showTipsDialog();
    void showInformationBox(int number, const std::string& content);
    void hideInformationBox();
    void showWaitingBox();
    void hideWaitingBox();
    void showMsgInfo(const std::string& title, const std::string& text);
    static engine::Node* createFinger();
    // Markup is "plain|[coloured](R_G_B)|plain"; the result wraps at the size's width.
    static engine::RichText* generateRichText(const std::string& markup, engine::Size size, int fontSize);

    // --- The castle's HUD (CastleUIManagerHud.cpp) ---

    engine::Node* showBottomInfo(bool withFunctionButtons);
    engine::Node* getBottomInfo() const { return findOnScene(tag::kBottomBar); }
    void showBagIcon(engine::Vec2 point);
    void showHeroIcon(engine::Vec2 point);
    void showTaskIcon(engine::Vec2 point);
    void showTreasureIcon(engine::Vec2 point);
    void showSettingIcon();
    void showHelpIcon();
    void setBagIcon(bool enabled);
    void checkTaskStatus();
    void updateResource();
    // Counts the shown gold up to the purse in growing steps.
    void updateGoldNumber();
    void addNewIcon(const std::string& building);

    void onFunctionBtnClicked(engine::Object* sender);
    void onHelpBtnClicked();
    // Highlights the button and opens the dialog that its tag stands for.
    void setFocusFButtion(engine::Button* button);
    void clearFocusFButton(bool keepHeroSheet);
    // For a function button's dialog that closes by itself.
    void onFocusDialogClosed(int buttonTag);
    void setFButtonEnable(bool enabled);

    // --- The head list and the hero sheet (CastleUIManagerHeroes.cpp) ---

    HeadListLayer* createHeadListLayer();
    // Creates the list, out of sight, when it is missing.
    HeadListLayer* getHeadListLayer();
    HeadListLayer* showHeadlist(DragAgent* unused = nullptr);
    void hideHeadList(bool remove);
    void moveOutHeadList();
    void clearHeadlistAgent();

    HeroDetailDialog* showHeroDetail(HeroDetailType type, HeroDetailStyle style);
    void hideHeroDetail();
    void refreshHeroDetail();
    void refreshEquipUI();
    void checkPrevHero();
    void checkNextHero();
    HeroData* getSeletedHero(enumLocationType& where);

    HeroData* getSelectedHeroData() const { return m_selectedHero; }
    void setSelectedHeroData(HeroData* hero) { m_selectedHero = hero; }
    HeroDetailType getHerolistType() const { return m_herolistType; }
    void setHerolistType(HeroDetailType type) { m_herolistType = type; }
    HeroDetailStyle getHeroDetailStyle() const { return m_heroDetailStyle; }
    void setHeroDetailStyle(HeroDetailStyle style) { m_heroDetailStyle = style; }

    static std::string getIconFileByRoleId(int unitId);
    static engine::Sprite* getHeadIcon(int unitId, int quality);
    static void loadHeadIconTexture(engine::ImageView* image, int unitId, int quality);

    // The developer panels use these on the head list's focused hero.
    void eraseFocusHero();
    void recoverHP();
    void addChara2Hero(bool good);
    void clearAllBadChara();

    // --- Item and skill pop-ups (CastleUIManagerPopups.cpp) ---

    // `buttons` is a mask of item_button bits. A null icon hides the pop-up.
    ItemBox* showItemGODetail(ItemGameObject* icon, engine::Vec2 point, int buttons = item_button::kAuto,
                              HeroData* hero = nullptr);
    void hideItemGODetail();
    SkillBox* showSkillDetail(SkillData* skill, engine::Vec2 point);
    void hideSkillDetail();
    // Shows on the hero sheet what wearing the piece would change.
    void checkHeroData(ItemGameObject* icon, bool quiet);
    void removeCheckData();
    static void addGreyBottomTo(engine::Node* node, float widthFactor, float heightFactor, int opacity);
    bool isItemVisible(const ItemGameObject* icon) const;

private:
    static constexpr char kToastTimer[] = "toasts";
    static constexpr char kSaveNoticeName[] = "saveRefused";
    static constexpr char kUnsavedMarkName[] = "unsavedMark";

    void computeFitFactors();
    void delaySchdule(float elapsed);
    void onLogoutMsg();

    bool canOpen(int dialogTag) const { return getMainScene() && !findOnScene(dialogTag); }
    void openBuilding(BaseDialog* dialog, int zOrder, int dialogTag);
    void openCentred(BaseDialog* dialog, int zOrder, int dialogTag, enumDialogAniType animation, bool react);
    void openTaskDialog();
    Bag* openBag(EContainerType container, engine::Vec2 point, bool foodOnly);

    void checkAndShowMsgInfo(float elapsed);
    // Toasts already up when a dialog opens under them move aside off its words, as a newcomer would.
    void moveToastsOffDialogWords();
    // Hides the toasts that `banner`, when there is one, lies across, and shows the others.
    void holdToastsUnder(const engine::Node* banner);
    // How far each toast that is in must rise to make room for the one that comes in under it.
    std::vector<std::pair<MsgInfoBox*, float>> risesFor(const MsgInfoBox& entering) const;
    bool hasRoomFor(MsgInfoBox& entering) const;
    // The toasts above make room for a newcomer, which comes in once they have.
    void shiftToastsAbove(const MsgInfoBox& entering);
    static float shiftSeconds();

    void addFunctionButton(int buttonTag, const std::string& normal, const std::string& stem, engine::Vec2 point);
    void addCornerButton(int buttonTag, const std::string& stem, float fy, std::function<void()> handler);
    void dropFocus();
    void rotateServer();

    HeroDetailDialog* openHeroSheet(HeroDetailType type, HeroDetailStyle style);
    HeroDetailDialog* showHeroBesideBag();
    HeroDetailDialog* showHeroBesideHeadList();
    HeroData* focusedHero();
    void stepHero(bool forward);
    engine::Vec2 itemBoxPosition(const engine::Node& box, const ItemObject& item, engine::Vec2 point) const;

    std::vector<enumUIStatus> m_statusStack;
    bool m_isWaitForFirstTutor = false;
    float m_networkDelay = 0;

    float m_scaleFactor = 1;
    float m_specialFactor = 1;
    float m_widthScale = 1;

    engine::RefVector<MsgInfoBox> m_toasts;

    engine::RefVector<engine::Button> m_functionButtons;
    engine::RefPtr<engine::Button> m_focusedButton;
    int m_helpPresses = 0;

    HeroData* m_selectedHero = nullptr;
    HeroDetailType m_herolistType = HeroDetailType::HeadList;
    HeroDetailStyle m_heroDetailStyle = HeroDetailStyle::BesideBag;
};

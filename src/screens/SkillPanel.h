#pragma once
#include <memory>
#include <string>

#include "data/LevelDataManager.h"
#include "game/GameScreens.h"
#include "screens/AdReward.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
class Label;
}  // namespace ui

// The skill screen: spends the skill points earned on the board on three skills (speed, fill and
// coin), each upgrade for one point and either gems or one rewarded video. Buttons show gray while
// no point is left or the skill is at its maximum (the coin skill has none). The game manager
// holds it as `skillPanel`; it is opened from the board's skill button and returns to the board.
class SkillPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // Button faces.
    static constexpr const char* GRAY_FACE = "anniu_play_gray";
    static constexpr const char* GEM_FACE = "anniu_orange";
    static constexpr const char* VIDEO_FACE = "anniu_play";
    // The skill a video upgrade is for.
    enum SkillKind { kSpeed = 0, kFill = 1, kCoin = 2 };

    explicit SkillPanel(GameContext& ctx);
    ~SkillPanel() override;

    // What the screen shows, widget by widget.
    struct View {
        ui::WidgetView skillUpgradeNumLabel;
        ui::WidgetView speedSkillLevel;
        ui::WidgetView speedSkillDetail;
        ui::WidgetView speedSkillUpgradGem;
        ui::WidgetView speedSkillGemButtonbg;
        ui::WidgetView speedSkillAdsButtonbg;
        ui::WidgetView fillSkillLevel;
        ui::WidgetView fillSkillDetail;
        ui::WidgetView fillSkillUpgradGem;
        ui::WidgetView fillSkillGemButtonbg;
        ui::WidgetView fillSkillAdsButtonbg;
        ui::WidgetView coinSkillLevel;
        ui::WidgetView coinSkillDetail;
        ui::WidgetView coinSkillUpgradGem;
        ui::WidgetView coinSkillGemButtonbg;
        ui::WidgetView coinSkillAdsButtonbg;
    };
    View Shown() const;

    int speedGem = 0, fillGem = 0, coinGem = 0;  // gem prices of the last refresh
    int adsType = kSpeed;                        // the skill of the video asked for last

    // Gem price of the next upgrade from each level (the run store's rules, which the board's badge reads
    // too).
    static int SpeedGemPrice(int level) { return LevelDataManager::SpeedGemPrice(level); }
    static int FillGemPrice(int level) { return LevelDataManager::FillGemPrice(level); }
    static int CoinGemPrice(int level) { return LevelDataManager::CoinGemPrice(level); }

    void Show() override;
    void Hide() override;
    // Back to the board, unless an upgrade's video still plays (then `buttonWrong`).
    void ButtonClose();
    // Every label, price and button face from the stored values.
    void UpdateUI();
    void ButtonSpeedUpgradeByGem();
    void ButtonFillUpgradeByGem();
    void ButtonCoinUpgradeByGem();
    void ButtonSpeedUpgradeByAds();
    void ButtonFillUpgradeByAds();
    void ButtonCoinUpgradeByAds();
    // The video asked for by one of the video buttons was watched: the upgrade is made if a point
    // and a level are still there to spend.
    void PlayAdsSuccess();

  private:
    ui::Label* skillUpgradeNumLabel = nullptr;  // skill points left
    ui::Label *speedSkillLevel = nullptr, *speedSkillDetail = nullptr, *speedSkillUpgradGem = nullptr;
    ui::Button *speedSkillGemButtonbg = nullptr, *speedSkillAdsButtonbg = nullptr;
    ui::Label *fillSkillLevel = nullptr, *fillSkillDetail = nullptr, *fillSkillUpgradGem = nullptr;
    ui::Button *fillSkillGemButtonbg = nullptr, *fillSkillAdsButtonbg = nullptr;
    ui::Label *coinSkillLevel = nullptr, *coinSkillDetail = nullptr, *coinSkillUpgradGem = nullptr;
    ui::Button *coinSkillGemButtonbg = nullptr, *coinSkillAdsButtonbg = nullptr;

    struct Row {
        ui::Label *level, *detail, *price;
        ui::Button *gem, *ads;
    };
    Row BuildRow(int index, const char* icon, const char* titleKey, const std::string& skill,
                 void (SkillPanel::*byGem)(), void (SkillPanel::*byAds)());
    // Pays `price` gems and a point for one level more of a skill, unless something is missing.
    void UpgradeByGem(int price, int level, int maxLevel, void (LevelDataManager::*set)(int));
    void AskVideo(SkillKind kind, int level, int maxLevel, const char* event);

    std::unique_ptr<AdReward> adReward_;
};

}  // namespace mr

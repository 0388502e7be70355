/*
 * Builds and runs the skill screen: a plate with the skill points and one row each for speed, fill
 * and coin, all upgraded out of the same pool of points. The constructor makes the widgets once,
 * and UpdateUI rewrites their texts, prices and faces from the stored levels after each change. A
 * gem button refreshes the prices and goes through UpgradeByGem, which pays at once. A video
 * button goes through AskVideo, which only notes the skill in adsType; the point is spent and the
 * level raised later, when the reward calls PlayAdsSuccess. Both paths check points and level
 * again before storing, since a gray face does not stop a press.
 */
#include "screens/SkillPanel.h"

#include <climits>
#include <cstdlib>
#include <string>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "screens/ProgressionEffects.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr gfx::Color INK = gfx::Color::Hex(0x1F2A5C);
constexpr gfx::Color OUTLINE = gfx::Color::Hex(0x15205A);
// Rows of the three skills: the first row's top and the step between rows.
constexpr float FIRST_ROW_Y = 320, SKILL_ROW_STEP = 290;
}  // namespace

// The number labels get no text here: UpdateUI writes them when Show runs, so the panel can be
// built without reading a level or a price.
SkillPanel::SkillPanel(GameContext& ctx) : ui::Panel(ctx, "SkillPanel"), ctx_(ctx) {
    depth = 90;  // in place of the board, under the dialogs and the settings
    ui::UiBuild b(*this);
    b.AddSprite("background", "bg_skill", {.size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT}}).coversColumn =
        true;
    b.AddKeyLabel("title", "LABEL_Skill_Title", {.at = {0, 90}, .size = {440, 80}, .anchor = {0.5f, 0}},
                  {.fontSize = 56, .outlineWidth = 5, .outlineColor = OUTLINE, .shadow = true});
    auto& close = b.AddButton("ButtonClose", [this] { ButtonClose(); },
                              {.at = {70, 90}, .size = {96, 96}, .anchor = {0, 0}},
                              {.face = "", .clickSound = "button"});
    close.AddIcon("icon_close", 96, 96);
    auto& points =
        b.AddSprite("pointsPlate", "prog_card", {.at = {0, 206}, .size = {420, 76}, .anchor = {0.5f, 0}});
    skillUpgradeNumLabel =
        &b.In(points).AddLabel("skillUpgradeNumLabel", {.size = {400, 70}}, {.fontSize = 38, .color = INK});

    // BuildRow hands back the widgets that change later. They are copied into one set of members
    // per skill, which UpdateUI writes and Shown reads.
    const Row speed = BuildRow(0, "icon_skill_speed", "Skill_Name_Speed", "Speed",
                               &SkillPanel::ButtonSpeedUpgradeByGem, &SkillPanel::ButtonSpeedUpgradeByAds);
    speedSkillLevel = speed.level;
    speedSkillDetail = speed.detail;
    speedSkillUpgradGem = speed.price;
    speedSkillGemButtonbg = speed.gem;
    speedSkillAdsButtonbg = speed.ads;
    const Row fill = BuildRow(1, "icon_skill_fill", "Skill_Name_Fill", "Fill",
                              &SkillPanel::ButtonFillUpgradeByGem, &SkillPanel::ButtonFillUpgradeByAds);
    fillSkillLevel = fill.level;
    fillSkillDetail = fill.detail;
    fillSkillUpgradGem = fill.price;
    fillSkillGemButtonbg = fill.gem;
    fillSkillAdsButtonbg = fill.ads;
    const Row coin = BuildRow(2, "icon_skill_coin", "Skill_Name_Coin", "Coin",
                              &SkillPanel::ButtonCoinUpgradeByGem, &SkillPanel::ButtonCoinUpgradeByAds);
    coinSkillLevel = coin.level;
    coinSkillDetail = coin.detail;
    coinSkillUpgradGem = coin.price;
    coinSkillGemButtonbg = coin.gem;
    coinSkillAdsButtonbg = coin.ads;

    // One reward serves all three rows, so the callback carries no skill; PlayAdsSuccess learns it
    // from adsType.
    adReward_ = std::make_unique<AdReward>(ctx_, AdType::Skill, [this] { PlayAdsSuccess(); });
    ctx_.Host().Register(&ScreenSlots::skillPanel, this);
    // Set inactive directly, as Hide would also switch the level panel on.
    SetActive(false);
    // Its header keeps to a tall window's top edge, its buttons to the bottom.
    ui::UiBuild::KeepRowsToEdges(*this);
}

// Gives the slot back so that it does not go on pointing at a destroyed panel.
SkillPanel::~SkillPanel() {
    // The game manager may be gone first when the scene is torn down.
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::skillPanel, this);
}

// Builds one skill's row. The skill text becomes part of the widget names: "Speed" gives
// "SpeedSkill", "SpeedSkillLevel" and "ButtonSpeedUpgradeByGem", so changing it renames the
// widgets too. The two member pointers say which handlers the row's buttons call.
SkillPanel::Row SkillPanel::BuildRow(int index, const char* icon, const char* titleKey,
                                     const std::string& skill, void (SkillPanel::*byGem)(),
                                     void (SkillPanel::*byAds)()) {
    ui::UiBuild b(*this);
    // With the pivot on the top edge, the rows start at 320, 610 and 900; each is 250 tall, which
    // leaves 40 between them.
    auto& plate = b.AddSprite(skill + "Skill", "prog_card",
                              {.at = {0, FIRST_ROW_Y + index * SKILL_ROW_STEP},
                               .size = {660, 250},
                               .anchor = {0.5f, 0},
                               .pivot = {0.5f, 0}});
    ui::UiBuild in = b.In(plate);
    in.AddSprite("icon", icon, {.at = {86, 125}, .size = {128, 128}, .anchor = {0, 0}});
    in.AddKeyLabel("name", titleKey,
                   {.at = {176, 48}, .size = {300, 56}, .anchor = {0, 0}, .pivot = {0, 0.5f}},
                   {.fontSize = 42, .color = INK, .align = gfx::TextAlign::Left});
    Row row{};
    row.level = &in.AddLabel(
        skill + "SkillLevel", {.at = {-40, 54}, .size = {180, 56}, .anchor = {1, 0}, .pivot = {1, 0.5f}},
        {.fontSize = 38, .color = gfx::Color::Hex(0x7B4DD6), .align = gfx::TextAlign::Right});
    row.detail = &in.AddLabel(skill + "SkillDetail",
                              {.at = {176, 100}, .size = {450, 48}, .anchor = {0, 0}, .pivot = {0, 0.5f}},
                              {.fontSize = 32, .color = INK, .align = gfx::TextAlign::Left, .bold = false});
    // The member pointer is captured by value, because the click comes long after this call's
    // parameters are gone. The button is centred at 288 and 220 wide, so it covers 178 to 398; the
    // video button covers 412 to 632 of the 660 wide plate.
    row.gem = &in.AddButton("Button" + skill + "UpgradeByGem", [this, byGem] { (this->*byGem)(); },
                            {.at = {288, 182}, .size = {220, 88}, .anchor = {0, 0}},
                            {.face = GEM_FACE, .clickSound = "button"});
    ui::UiBuild gem = in.In(*row.gem);
    gem.AddSprite("gem", "gem", {.at = {-56, -4}, .size = {56, 56}});
    row.price = &gem.AddLabel(skill + "SkillUpgradGem", {.at = {26, -4}, .size = {120, 64}},
                              {.fontSize = 44, .outlineWidth = 4, .outlineColor = gfx::Color::Hex(0x8A4B00)});
    row.ads = &in.AddButton("Button" + skill + "UpgradeByAds", [this, byAds] { (this->*byAds)(); },
                            {.at = {522, 182}, .size = {220, 88}, .anchor = {0, 0}},
                            {.face = VIDEO_FACE, .clickSound = "button"});
    ui::UiBuild ads = in.In(*row.ads);
    ads.AddSprite("video", "icon_video", {.at = {-62, -4}, .size = {56, 56}});
    ads.AddKeyLabel("caption", "LABEL_Skill_Free", {.at = {24, -4}, .size = {130, 64}},
                    {.fontSize = 40, .outlineWidth = 4, .outlineColor = gfx::Color::Hex(0x1D7A10)});
    return row;
}

// Refreshes on every opening, as points and levels may have changed while the panel was closed.
// The level panel switched off here is switched on again by Hide, so the two calls belong
// together.
void SkillPanel::Show() {
    ui::Panel::Show();
    ctx_.Merge().Balances().ShowLevelPanel(false);
    UpdateUI();
}

// Does not bring the board back; ButtonClose does that itself after calling this.
void SkillPanel::Hide() {
    ui::Panel::Hide();
    ctx_.Merge().Balances().ShowLevelPanel(true);
}

void SkillPanel::ButtonClose() {
    // An upgrade's video still playing: the screen waits for its reward.
    if (ctx_.Sdk().Awaits(AdType::Skill)) {
        ctx_.Sound().PlaySound("buttonWrong");
        return;
    }
    Hide();
    // With no board in the slot, the panel just closes.
    if (IMergePanel* board = ctx_.Host().Screens().mergePanel) board->Show();
}

// Changes no stored value, so it can be called at any time. Besides the texts it keeps the three
// prices in speedGem, fillGem and coinGem, which the gem buttons then charge.
void SkillPanel::UpdateUI() {
    const LevelDataManager& ld = ctx_.levelData;
    const int points = ld.SkillPoint();
    const int s = ld.SkillSpeedLevel(), f = ld.SkillFillLevel(), c = ld.SkillCoinLevel();
    skillUpgradeNumLabel->SetText(ctx_.loc.Get("SkillUpgrade_Num") + std::to_string(points));
    // Swaps the pictures only and disables nothing, which is why the upgrade methods test points
    // and level themselves.
    auto faces = [](ui::Button* gem, ui::Button* ads, bool gray) {
        gem->face = gray ? GRAY_FACE : GEM_FACE;
        ads->face = gray ? GRAY_FACE : VIDEO_FACE;
    };

    speedSkillLevel->SetText("Lv." + std::to_string(s));
    // What a run gives: the chosen character's power time with this level's steps on top.
    const int character = std::atoi(ctx_.Host().CurrentCharacterIndex().c_str());
    // atoi gives 0 for an index that is not a number, so the time shown is then the one for
    // character 0.
    speedSkillDetail->SetText(ctx_.loc.Get("SkillUpgrade_Speed_Content") + " " +
                              ShortFloat(LevelDataManager::PowerTime(character, s)) + "s");
    // The price belongs to the level held now: it is what the step from s to s + 1 costs.
    speedGem = SpeedGemPrice(s);
    speedSkillUpgradGem->SetText(std::to_string(speedGem));
    faces(speedSkillGemButtonbg, speedSkillAdsButtonbg,
          points <= 0 || s >= LevelDataManager::SKILL_SPEED_MAX_NUM);

    fillSkillLevel->SetText("Lv." + std::to_string(f));
    fillSkillDetail->SetText(ctx_.loc.Get("SkillUpgrade_Fill_Content") + " " +
                             std::to_string(LevelDataManager::EnergyPerChip(f)));
    fillGem = FillGemPrice(f);
    fillSkillUpgradGem->SetText(std::to_string(fillGem));
    faces(fillSkillGemButtonbg, fillSkillAdsButtonbg,
          points <= 0 || f >= LevelDataManager::SKILL_FILL_MAX_NUM);

    coinSkillLevel->SetText("Lv." + std::to_string(c));
    coinSkillDetail->SetText(ctx_.loc.Get("SkillUpgrade_Coin_Content") + " " +
                             std::to_string(LevelDataManager::CoinRewardPercent(c)) + "%");
    coinGem = CoinGemPrice(c);
    coinSkillUpgradGem->SetText(std::to_string(coinGem));
    // Coin has no highest level, so only missing points turn its buttons gray.
    faces(coinSkillGemButtonbg, coinSkillAdsButtonbg, points <= 0);
}

// Buys one level for gems and one skill point. All conditions are tested before anything is
// changed, so a refusal costs nothing. Gems equal to the price are enough, and maxLevel itself can
// be reached but not passed. With 50 gems, 2 points, level 3 and a price of 30, the player ends
// with 20 gems, 1 point and level 4.
void SkillPanel::UpgradeByGem(int price, int level, int maxLevel, void (LevelDataManager::*set)(int)) {
    LevelDataManager& ld = ctx_.levelData;
    // Refused silently: the faces already show gray for a missing point or a full skill.
    if (ld.SkillPoint() <= 0 || ctx_.mergeData.PlayerGem() < price || level >= maxLevel) return;
    ctx_.Merge().Balances().UpdateGem(-price);
    ld.SetSkillPoint(ld.SkillPoint() - 1);
    (ld.*set)(level + 1);
    // Comes after the stores, so that the row shows the new level and the price of the next one.
    UpdateUI();
}

// The refresh comes first so that the price charged and the level passed on come from the same
// stored state.
void SkillPanel::ButtonSpeedUpgradeByGem() {
    UpdateUI();  // the prices of the levels stored now
    UpgradeByGem(speedGem, ctx_.levelData.SkillSpeedLevel(), LevelDataManager::SKILL_SPEED_MAX_NUM,
                 &LevelDataManager::SetSkillSpeedLevel);
}

void SkillPanel::ButtonFillUpgradeByGem() {
    UpdateUI();
    UpgradeByGem(fillGem, ctx_.levelData.SkillFillLevel(), LevelDataManager::SKILL_FILL_MAX_NUM,
                 &LevelDataManager::SetSkillFillLevel);
}

void SkillPanel::ButtonCoinUpgradeByGem() {
    UpdateUI();
    // INT_MAX stands for "no highest level"; it also keeps level + 1 from overflowing.
    UpgradeByGem(coinGem, ctx_.levelData.SkillCoinLevel(), INT_MAX, &LevelDataManager::SetSkillCoinLevel);
}

// Starts a video for one skill and spends nothing yet. Without a point or a level to gain no video
// is started, and the event is not sent either.
void SkillPanel::AskVideo(SkillKind kind, int level, int maxLevel, const char* event) {
    if (ctx_.levelData.SkillPoint() <= 0 || level >= maxLevel) return;
    // Set before the video is asked for, so that the reward finds the right skill however soon it
    // arrives.
    adsType = kind;
    SDKManager& sdk = ctx_.Sdk();
    sdk.PlayVideoAd(AdType::Skill);
    sdk.GameEvent(event);
}

// Needs no refresh first, unlike the gem buttons: no price is involved, and the level is read from
// the store here.
void SkillPanel::ButtonSpeedUpgradeByAds() {
    AskVideo(kSpeed, ctx_.levelData.SkillSpeedLevel(), LevelDataManager::SKILL_SPEED_MAX_NUM,
             "AdsSpeedUpgrade");
}

void SkillPanel::ButtonFillUpgradeByAds() {
    AskVideo(kFill, ctx_.levelData.SkillFillLevel(), LevelDataManager::SKILL_FILL_MAX_NUM, "AdsFillUpgrade");
}

void SkillPanel::ButtonCoinUpgradeByAds() {
    AskVideo(kCoin, ctx_.levelData.SkillCoinLevel(), INT_MAX, "AdsCoinUpgrade");
}

// Pays out a finished video: one skill point is spent and the level rises by one, with no gems
// taken. The switch picks the level, its limit and its setter for the skill noted in adsType.
void SkillPanel::PlayAdsSuccess() {
    LevelDataManager& ld = ctx_.levelData;
    // What held when the video was asked for may not hold now: a gem upgrade bought meanwhile can
    // have taken the last point or the last level. Then the video pays nothing.
    int level = 0, maxLevel = INT_MAX;
    // Every branch below assigns it, the default included, so it is not null when it is called.
    void (LevelDataManager::*set)(int) = nullptr;
    switch (adsType) {
        case kSpeed:
            level = ld.SkillSpeedLevel();
            maxLevel = LevelDataManager::SKILL_SPEED_MAX_NUM;
            set = &LevelDataManager::SetSkillSpeedLevel;
            break;
        case kFill:
            level = ld.SkillFillLevel();
            maxLevel = LevelDataManager::SKILL_FILL_MAX_NUM;
            set = &LevelDataManager::SetSkillFillLevel;
            break;
        // Coin leaves maxLevel at INT_MAX, so in practice only a missing point can refuse it.
        default:
            level = ld.SkillCoinLevel();
            set = &LevelDataManager::SetSkillCoinLevel;
            break;
    }
    if (ld.SkillPoint() <= 0 || level >= maxLevel) {
        ctx_.log.Info("SkillPanel: the upgrade's video came back with no point or level left to spend");
        // Redraws on a refusal too, so that the rows match the stored points and levels.
        UpdateUI();
        return;
    }
    ld.SetSkillPoint(ld.SkillPoint() - 1);
    (ld.*set)(level + 1);
    UpdateUI();
}

// Reads the widgets as they stand, without a refresh: before the first UpdateUI the texts are
// still those from building. A new widget has to be added here as well to appear in the view.
SkillPanel::View SkillPanel::Shown() const {
    using ui::WidgetView;
    View v;
    v.skillUpgradeNumLabel = WidgetView::Of(skillUpgradeNumLabel);
    v.speedSkillLevel = WidgetView::Of(speedSkillLevel);
    v.speedSkillDetail = WidgetView::Of(speedSkillDetail);
    v.speedSkillUpgradGem = WidgetView::Of(speedSkillUpgradGem);
    v.speedSkillGemButtonbg = WidgetView::Of(speedSkillGemButtonbg);
    v.speedSkillAdsButtonbg = WidgetView::Of(speedSkillAdsButtonbg);
    v.fillSkillLevel = WidgetView::Of(fillSkillLevel);
    v.fillSkillDetail = WidgetView::Of(fillSkillDetail);
    v.fillSkillUpgradGem = WidgetView::Of(fillSkillUpgradGem);
    v.fillSkillGemButtonbg = WidgetView::Of(fillSkillGemButtonbg);
    v.fillSkillAdsButtonbg = WidgetView::Of(fillSkillAdsButtonbg);
    v.coinSkillLevel = WidgetView::Of(coinSkillLevel);
    v.coinSkillDetail = WidgetView::Of(coinSkillDetail);
    v.coinSkillUpgradGem = WidgetView::Of(coinSkillUpgradGem);
    v.coinSkillGemButtonbg = WidgetView::Of(coinSkillGemButtonbg);
    v.coinSkillAdsButtonbg = WidgetView::Of(coinSkillAdsButtonbg);
    return v;
}

}  // namespace mr

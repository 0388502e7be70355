#include "merge/dialogs/NewLevelDialog.h"

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/board/BoardIncome.h"
#include "ui/Button.h"
#include "ui/Label.h"

namespace mr {

NewLevelDialog::NewLevelDialog(GameContext& ctx, MergePanel& board)
    : DialogFrame(ctx, "tipNewLevel",
                  {.size = {620, 680}, .titleKey = "NewLevel_Title", .frame = "panel_frame_green"}),
      board_(board) {
    const ui::UiBuild b = OnCard();
    b.AddSprite("rays", "light_rays", {.at = {0, -160}, .size = {300, 300}});
    newLevelLabel_ = &b.AddLabel("newLevelLabel", {.at = {0, -150}, .size = {200, 120}}, Figure(96, GOLD));
    // Each reward is a column: its picture over its figure.
    auto reward = [&](ui::Widget& layout, float x, const std::string& icon, const std::string& name,
                      const std::string& key = {}) {
        const ui::UiBuild column =
            b.In(b.In(layout).AddGroup(name + "Column", {.at = {x, 0}, .size = {180, 150}}));
        column.AddSprite("icon", icon, {.at = {0, -30}, .size = {84, 84}});
        ui::Label& l = column.AddLabel(name, {.at = {0, 45}, .size = {176, 50}}, Body(34));
        if (!key.empty()) l.SetKey(key);
        return &l;
    };
    const ui::Layout rewards{.at = {0, 30}, .size = {580, 150}};
    levelRewardPlaceAnchor_ = &b.AddGroup("levelRewardPlaceAnchor", rewards);
    reward(*levelRewardPlaceAnchor_, -190, "place", "newPlace", "NewLevel_NewPlace");
    rewardGemLabel1_ = reward(*levelRewardPlaceAnchor_, 0, "gem", "rewardGemLabel1");
    rewardCoinLabel1_ = reward(*levelRewardPlaceAnchor_, 190, "coin", "rewardCoinLabel1");
    levelRewardNoPlaceAnchor_ = &b.AddGroup("levelRewardNoPlaceAnchor", rewards);
    rewardGemLabel2_ = reward(*levelRewardNoPlaceAnchor_, -100, "gem", "rewardGemLabel2");
    rewardCoinLabel2_ = reward(*levelRewardNoPlaceAnchor_, 100, "coin", "rewardCoinLabel2");
    newLevelAdsButton_ = &AddVideoButton(b, "ButtonNewLevelAds", "NewLevel_Ads", {0, 180}, 440,
                                         [this] { ButtonNewLevelAds(); });
    // Alone, the claim button stands lower, where the video button and the skip below it would
    // be, so the card has no empty band under it.
    newLevelButton_ =
        &AddPlainButton(b, "ButtonCloseNewLevelTip", "btn_green", "Common_Claim",
                        {.at = {0, 228}, .size = {360, BUTTON_HEIGHT}}, [this] { ButtonCloseNewLevelTip(); });
    newLevelSkipButton_ = &AddQuietButton(b, "ButtonCloseNewLevelTip", "Common_NoThanks", {0, 275}, {360, 60},
                                          [this] { ButtonCloseNewLevelTip(); });
    PayOnVideo(AdType::NewLevel, [this] { NewLevelAdsSuccess(); });
}

int NewLevelDialog::LevelRewardGems(int level) {
    const auto& t = MergeDataManager::LEVEL_REWARD_GEM;
    return level >= 1 && level <= static_cast<int>(t.size()) ? t[static_cast<size_t>(level - 1)] : 0;
}

void NewLevelDialog::Open(int level) {
    Show();
    newLevelLabel_->SetText(std::to_string(level));
    newLevelShown_ = level;
    const std::string gems = std::to_string(LevelRewardGems(level));
    rewardGemLabel1_->SetText(gems);
    rewardGemLabel2_->SetText(gems);
    RefreshCoins();
    PlaySound("newTipSound");
    // The places on the board, not the stored count: a stored count out of range was read as the
    // nearest count the board can have.
    const bool newPlace = static_cast<int>(board_.places.size()) < MergeDataManager::BASE_PLACE_MAX;
    levelRewardPlaceAnchor_->SetActive(newPlace);
    levelRewardNoPlaceAnchor_->SetActive(!newPlace);
    const bool video = ctx_.levelData.GameLevel() > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM;
    newLevelAdsButton_->SetActive(video);
    newLevelButton_->SetActive(!video);
    newLevelSkipButton_->SetActive(video);
}

NewLevelDialog::View NewLevelDialog::Shown() const {
    return {.level = newLevelLabel_->Text(),
            .gems = {rewardGemLabel1_->Text(), rewardGemLabel2_->Text()},
            .coins = {rewardCoinLabel1_->Text(), rewardCoinLabel2_->Text()},
            .newPlaceLayout = levelRewardPlaceAnchor_->ActiveSelf(),
            .noPlaceLayout = levelRewardNoPlaceAnchor_->ActiveSelf(),
            .videoButton = newLevelAdsButton_->ActiveSelf(),
            .plainButton = newLevelButton_->ActiveSelf(),
            .skipButton = newLevelSkipButton_->ActiveSelf()};
}

void NewLevelDialog::RefreshCoins() {
    const int64_t coins = SatMul(ctx_.Merge().Income().GetCurrentRewardBySecond(), LEVEL_UP_INCOME_SECONDS);
    // Followed every frame while open: written out only when it changed.
    if (coins == coinsShown_ && !rewardCoinLabel1_->Text().empty()) return;
    coinsShown_ = coins;
    const std::string text = "+" + MergeDataManager::GetPriceFormat(coins);
    if (rewardCoinLabel1_->Text() != text) rewardCoinLabel1_->SetText(text);
    if (rewardCoinLabel2_->Text() != text) rewardCoinLabel2_->SetText(text);
}

void NewLevelDialog::Update(float) {
    // The reward is paid at the income of the moment the dialog closes; the figure follows it
    // (a merge's vanishing unit still counts for a moment, boosts start and end).
    if (IsShown()) RefreshCoins();
}

void NewLevelDialog::GrantLevelUp(int incomeSeconds) {
    MergeManager& mm = ctx_.Merge();
    board_.SpawnPlaceByLevelUp();
    mm.Balances().UpdateCoin(SatMul(mm.Income().GetCurrentRewardBySecond(), incomeSeconds));
    // The dialog shows the level's gems; the player gets what was shown.
    if (const int gems = LevelRewardGems(newLevelShown_); gems > 0) mm.Balances().UpdateGem(gems);
}

void NewLevelDialog::ButtonCloseNewLevelTip() {
    if (!IsShown()) return;
    GrantLevelUp(LEVEL_UP_INCOME_SECONDS);
    Hide();
    onFinished.Invoke();
}

void NewLevelDialog::ButtonNewLevelAds() {
    PlayVideoAd(AdType::NewLevel, "AdsNewLevelAddgem");
}

void NewLevelDialog::NewLevelAdsSuccess() {
    if (!IsShown()) return;
    GameEvent("AdsNewLevelAddgemSuccess");
    GrantLevelUp(LEVEL_UP_ADS_INCOME_SECONDS);
    PlaySound("getBigGem");
    Hide();
    onFinished.Invoke();
}

}  // namespace mr

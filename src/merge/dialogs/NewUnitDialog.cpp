/*
 * Presents a newly reached unit and pays its rewards in two stages. Open stores the level, fills
 * the texts and grants the skill points at once; the experience waits until the dialog is left, by
 * a button or by a watched video. The stored level links the stages: the texts, both grants and
 * the experience are all worked out from it. Both ways out first test that the dialog is still
 * shown, so whichever comes second pays nothing.
 */
#include "merge/dialogs/NewUnitDialog.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "merge/MergeManager.h"
#include "merge/board/BoardDrops.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

namespace {
// A float in its short form: 2.1, 3, 5.4.
std::string ShortFloat(float v) {
    char buf[32];
    // Seven significant digits hide the rounding noise of a float, and %g drops trailing zeros:
    // 2.1f prints as 2.1 rather than 2.0999999, and 3.0f as 3.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}
}  // namespace

NewUnitDialog::NewUnitDialog(GameContext& ctx)
    : DialogFrame(ctx, "tipNewPlane",
                  {.size = {620, 760}, .titleKey = "NewChar_Title", .frame = "panel_frame_green"}) {
    const ui::UiBuild b = OnCard();
    b.AddSprite("rays", "light_rays", {.at = {0, -170}, .size = {340, 340}});
    tipNewPlaneMesh_ = &b.AddSprite("tipNewPlaneMesh", "char_001", {.at = {0, -170}, .size = {230, 230}});
    b.AddKeyLabel("tipNewPlaneName", "NewChar_Unlocked", {.at = {0, -30}, .size = {520, 50}}, Body(34));
    tipNewPlaneSkillUpNum_ =
        &b.AddLabel("tipNewPlaneSkillUpNum", {.at = {0, 30}, .size = {520, 50}}, Figure(34, ICE));
    tipNewPlaneSkillSpeed_ =
        &b.AddLabel("tipNewPlaneSkillSpeed", {.at = {0, 80}, .size = {520, 44}}, Body(28));
    tipNewPlaneSkillCoinAdd_ =
        &b.AddLabel("tipNewPlaneSkillCoinAdd", {.at = {0, 124}, .size = {520, 44}}, Body(28));
    tipNewPlaneAdsButton_ = &AddVideoButton(b, "ButtonNewPlaneAds", "NewChar_Ads", {0, 220}, 460,
                                            [this] { ButtonNewPlaneAds(); });
    tipNewPlaneButton_ =
        &AddPlainButton(b, "ButtonCloseNewPlaneTip", "btn_green", "Common_Claim",
                        {.at = {0, 220}, .size = {360, BUTTON_HEIGHT}}, [this] { ButtonCloseNewPlaneTip(); });
    tipNewPlaneSkipButton_ = &AddQuietButton(b, "ButtonCloseNewPlaneTip", "Common_NoThanks", {0, 320},
                                             {360, 60}, [this] { ButtonCloseNewPlaneTip(); });
    PayOnVideo(AdType::NewPlane, [this] { NewPlaneAdsSuccess(); });
    // The skill captions are made from localised words: they follow a language switch.
    Listen(ctx.loc.onLanguageChanged, [this] {
        // A closed dialog needs no refresh, since Open writes these lines afresh.
        if (IsShown()) ShowSkillTexts();
    });
}

int NewUnitDialog::SkillPointsFor(int level) {
    // The table is read one past the unit's level; the last level, with no entry of its own,
    // grants the last entry.
    const auto& t = LevelDataManager::SKILL_POINT_BY_LEVEL;
    // The clamp keeps the index inside the table: a level equal to the table's size reads the last
    // entry, and a negative one reads entry 0.
    const int i = std::clamp(level, 0, static_cast<int>(t.size()) - 1);
    return t[static_cast<size_t>(i)];
}

void NewUnitDialog::GrantSkillPoints() {
    LevelDataManager& ld = ctx_.levelData;
    // The sum is held at INT32_MAX before the cast, so a very large total stays at that ceiling
    // instead of wrapping to a negative number.
    ld.SetSkillPoint(static_cast<int>(
        std::min<int64_t>(SatAdd(ld.SkillPoint(), SkillPointsFor(tipPlaneLevelIndex_)), INT32_MAX)));
    onSkillPointChanged.Invoke();
}

void NewUnitDialog::ShowTutorialBattle() const {
    if (MergeTutorial* tutorial = ctx_.Merge().Context().tutorial) tutorial->ShowTutorialBattle();
}

void NewUnitDialog::ShowSkillTexts() {
    const int l = tipPlaneLevelIndex_;
    // Level 1 shows the initial value itself, and each level above it adds one rate step, so level
    // 4 shows the initial value plus three steps. The coin line below is built the same way.
    const float speed = LevelDataManager::SKILL_SPEED_TIME_LEVEL_INIT +
                        static_cast<float>(l - 1) * LevelDataManager::SKILL_SPEED_TIME_LEVEL_RATE;
    tipNewPlaneSkillSpeed_->SetText(ctx_.loc.Get("SkillUpgrade_Speed_Title") + " " + ShortFloat(speed) + "s");
    const int coin =
        LevelDataManager::SKILL_COIN_TIME_LEVEL_INIT + (l - 1) * LevelDataManager::SKILL_COIN_TIME_LEVEL_RATE;
    tipNewPlaneSkillCoinAdd_->SetText(ctx_.loc.Get("SkillUpgrade_Coin_Title") + " " + std::to_string(coin) +
                                      "%");
}

void NewUnitDialog::Open(int level) {
    // Levels outside the range are pulled to its ends, which also keeps l - 1 from going below
    // zero in the skill figures.
    const int l = std::clamp(level, 1, MergeDataManager::UnlockPlaneMaxLevel);
    PlaySound("unlockNewChar");
    // Must be set before ShowSkillTexts and GrantSkillPoints run, as both read the level from this
    // field and would otherwise use the previous unit's.
    tipPlaneLevelIndex_ = l;
    Show();
    tipNewPlaneMesh_->spriteName = "char_" + CharacterId(l);
    GameEvent("CharLevel_" + std::to_string(l));
    const int points = SkillPointsFor(l);
    tipNewPlaneSkillUpNum_->SetKey("NewChar_SkillUpgrade", {{"XXX", std::to_string(points)}});
    ShowSkillTexts();
    // Granted on opening, so leaving without the video does not lose these points.
    GrantSkillPoints();
    // The comparison is strict: at exactly the unlock level the plain claim button still shows.
    // The claim and video buttons share one position, so only one of them may be active.
    const bool video = ctx_.levelData.GameLevel() > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM;
    tipNewPlaneAdsButton_->SetActive(video);
    tipNewPlaneButton_->SetActive(!video);
    tipNewPlaneSkipButton_->SetActive(video);
}

NewUnitDialog::View NewUnitDialog::Shown() const {
    return {.character = tipNewPlaneMesh_->spriteName,
            .skillUp = tipNewPlaneSkillUpNum_->Text(),
            .skillSpeed = tipNewPlaneSkillSpeed_->Text(),
            .skillCoin = tipNewPlaneSkillCoinAdd_->Text(),
            .videoButton = tipNewPlaneAdsButton_->ActiveSelf(),
            .plainButton = tipNewPlaneButton_->ActiveSelf(),
            .skipButton = tipNewPlaneSkipButton_->ActiveSelf()};
}

void NewUnitDialog::ButtonCloseNewPlaneTip() {
    // A second press after the dialog has closed would otherwise add the experience again.
    if (!IsShown()) return;
    Hide();
    ShowTutorialBattle();
    // The value passed is one below the new unit's level: 4 for a level 5 unit, 0 for level 1.
    ctx_.Merge().Balances().AddPlayerEXP(tipPlaneLevelIndex_ - 1);
}

void NewUnitDialog::ButtonNewPlaneAds() {
    PlayVideoAd(AdType::NewPlane, "AdsNewPlaneAddgem");
}

void NewUnitDialog::NewPlaneAdsSuccess() {
    // A result that arrives after the dialog was closed by a button pays nothing, because the
    // experience has already been given there.
    if (!IsShown()) return;
    GameEvent("AdsNewPlaneAddgemSuccess");
    ctx_.mergeData.DROP_BATTLE_GIFTBOX += ADS_BATTLE_BOXES;
    PlaySound("getBigGem");
    Hide();
    MergeManager& mm = ctx_.Merge();
    mm.Balances().AddPlayerEXP(tipPlaneLevelIndex_ - 1);
    // The second grant of the same amount: with a table entry of 3, the player ends up with 6
    // points for this unit.
    GrantSkillPoints();
    ShowTutorialBattle();
    // Comes last, after the two boxes have been added to DROP_BATTLE_GIFTBOX above.
    mm.Drops().StartAutoDropGift();
}

}  // namespace mr

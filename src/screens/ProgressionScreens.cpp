/*
 * Puts the progression screens into the UI tree and reports their state as JSON. The builder keeps
 * no pointers to the panels it adds, and the dump finds those it needs through the screen host's
 * slots. The dump leaves out what the scene lacks, so a reader has to expect missing keys.
 */
#include "screens/ProgressionScreens.h"

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/CoinManager.h"
#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/screen/MergeScreenControls.h"
#include "merge/screen/NavButtons.h"
#include "screens/CharacterPanel.h"
#include "screens/GiftPanel.h"
#include "screens/LuckyRollerPanel.h"
#include "screens/PrizeBox.h"
#include "screens/PrizePanel.h"
#include "screens/SkillPanel.h"
#include "screens/TheLuckyRoller.h"
#include "screens/WheelPrizeCard.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace mr {

void BuildProgressionScreens(GameContext& ctx, ui::UiRoot& uiRoot) {
    uiRoot.Add<CharacterPanel>(ctx, CharacterTemplates(ctx));
    uiRoot.Add<SkillPanel>(ctx);
    // The panel is added before the card, since C++ evaluates the object of a call before its
    // arguments.
    uiRoot.Add<LuckyRollerPanel>(ctx)->SetPrizeCard(uiRoot.Add<WheelPrizeCard>(ctx));
    // Gets a template list of its own, as the panel moves it into its member.
    uiRoot.Add<PrizePanel>(ctx, CharacterTemplates(ctx));
    uiRoot.Add<GiftPanel>(ctx);
}

void DumpProgressionScreens(GameContext& ctx, nlohmann::json& out) {
    // A scene of the driver always has these; a partial test scene may not.
    const ScreenHost* gm = ctx.screenHost;
    // Nothing at all is written without the host, not even the purse or the skills.
    if (!gm) return;
    out["character"] = gm->CurrentCharacterIndex();
    if (MergePanel* board = ctx.mergeManager ? MergeScreenOf(ctx) : nullptr)
        if (auto* controls = As<MergeScreenControls>(board->Find("MergeScreenControls"))) {
            const NavButtons::View nav = controls->Nav().Shown();
            out["boardCharacter"] = nav.character;
            // The board's dots: where something can be done now.
            out["badges"] = {{"heroes", nav.heroDot}, {"skills", nav.skillDot}, {"lucky", nav.luckyDot}};
        }
    if (ctx.coinManager) out["purse"] = ctx.coinManager->Coins();
    const LevelDataManager& ld = ctx.levelData;
    // nlohmann::json makes an object of a list whose entries are all pairs starting with a string,
    // so these become named fields.
    out["skills"] = {{"points", ld.SkillPoint()},
                     {"speed", ld.SkillSpeedLevel()},
                     {"fill", ld.SkillFillLevel()},
                     {"coin", ld.SkillCoinLevel()}};
    const MergeDataManager& md = ctx.mergeData;
    out["boosts"] = {
        {"speedUp", md.COIN_SPEED_UP}, {"autoMerge", md.PLANE_AUTO_MERGE}, {"freeGifts", md.DROP_4X_GIFTBOX}};
    if (auto* heroes = As<CharacterPanel>(gm->Screens().characterPanel.Get()); heroes && heroes->IsShown()) {
        if (Character* c = heroes->Selected()) out["carousel"] = c->id;
    }
    if (auto* wheel = As<LuckyRollerPanel>(gm->Screens().luckyRollerPanel.Get())) {
        // A negative LastPrize() is written as null, while 0 stays 0.
        out["wheel"] = {
            {"rolling", wheel->luckyRoller->IsRolling()},
            {"sector", wheel->luckyRoller->randIndex},
            {"payouts", wheel->Payouts()},
            {"card", wheel->Shown().prizeCardShown ? nlohmann::json(wheel->Shown().prizeCardText)
                                                   : nlohmann::json(nullptr)},
            {"prize", wheel->LastPrize() < 0 ? nlohmann::json(nullptr) : nlohmann::json(wheel->LastPrize())}};
    }
    if (auto* prize = As<PrizePanel>(gm->Screens().prizePanel.Get())) {
        // "won" keeps the last character's id after the box is closed again, as ResetView does not
        // clear randCharacter; "open" follows the box as it stands.
        out["prize"] = {
            {"open", prize->Shown().prizeBox.open},
            {"won", prize->randCharacter ? nlohmann::json(prize->randCharacterId) : nlohmann::json(nullptr)}};
    }
}

}  // namespace mr

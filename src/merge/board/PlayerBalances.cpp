/*
 * Applies coin and gem changes to the store in ctx_.mergeData, sets the matching label and only
 * then fires the event, so listeners read the new balance. A merge enters through OnMergeProduced:
 * a new highest level unlocks its character and opens the new-unit tip, while any other merge goes
 * on to AddPlayerEXP, which ends in a level-up or a theme check. The dialogs and the screen host
 * may each be null, and the steps that need them are then skipped.
 */
#include "merge/board/PlayerBalances.h"

#include <algorithm>

#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "game/ScreenHost.h"
#include "merge/board/BoardContext.h"
#include "merge/board/BoardLabels.h"

namespace mr {

void PlayerBalances::RefreshBalanceLabels() {
    labels_.Set(labels_.coinLabel, MergeDataManager::GetPriceFormat(ctx_.mergeData.PlayerCoin()));
    labels_.Set(labels_.gemLabel, MergeDataManager::GetPriceFormat(ctx_.mergeData.PlayerGem()));
}

void PlayerBalances::RefreshLevelLabel() {
    labels_.Set(labels_.playerLevelLabel,
                ctx_.loc.Get("LABEL_Grade") + " " + std::to_string(ctx_.mergeData.PlayerLevel()));
}

void PlayerBalances::UpdateCoin(int64_t add) {
    MergeDataManager& d = ctx_.mergeData;
    d.AddPlayerCoin(add);
    labels_.Set(labels_.coinLabel, MergeDataManager::GetPriceFormat(d.PlayerCoin()));
    onCoinChanged.Invoke(add);
}

void PlayerBalances::UpdateGem(int add) {
    MergeDataManager& d = ctx_.mergeData;
    // Added in 64 bits and then held to the int range: 2147483647 plus 5 stays 2147483647 instead
    // of overflowing.
    const int64_t sum = static_cast<int64_t>(d.PlayerGem()) + add;
    d.SetPlayerGem(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    labels_.Set(labels_.gemLabel, MergeDataManager::GetPriceFormat(d.PlayerGem()));
    onGemChanged.Invoke(add);
}

bool PlayerBalances::IsLevelUp() const {
    const MergeDataManager& d = ctx_.mergeData;
    const int level = d.PlayerLevel();
    // A level beyond the table has no threshold, so the player stays there.
    if (level < 1 || level > static_cast<int>(MergeDataManager::BASE_LEVEL_EXP.size())) return false;
    // Experience is a running total that a level-up does not reduce, so the threshold is the sum
    // of the first `level` entries: at level 3, entries 0, 1 and 2.
    int64_t need = 0;
    for (int i = 0; i < level; ++i)
        need = SatAdd(need, MergeDataManager::BASE_LEVEL_EXP[static_cast<size_t>(i)]);
    return d.PlayerEXP() >= need;
}

void PlayerBalances::AddPlayerEXP(int planeLevel) {
    MergeDataManager& d = ctx_.mergeData;
    if (planeLevel < 0 || planeLevel >= static_cast<int>(MergeDataManager::BASE_PLANE_EXP.size())) {
        ctx_.log.Warn("no experience for level " + std::to_string(planeLevel));
        return;
    }
    const int64_t exp = MergeDataManager::BASE_PLANE_EXP[static_cast<size_t>(planeLevel)];
    d.SetPlayerEXP(SatAdd(d.PlayerEXP(), exp));
    onExpGained.Invoke(exp);
    // One level is taken even when the total covers several; the surplus stays in the total and
    // counts at the next merge.
    if (IsLevelUp()) {
        d.SetPlayerLevel(d.PlayerLevel() + 1);
        RefreshLevelLabel();
        if (MergeDialogs* dialogs = board_.Dialogs()) dialogs->ShowNewLevelTip(d.PlayerLevel());
        // Returning here keeps the theme dialog from opening along with the level dialog;
        // BoardDialogs makes its own theme check once the level dialog finishes.
        return;
    }
    CheckNewTheme(planeLevel + 1);
}

void PlayerBalances::ShowLevelPanel(bool show) {
    if (show && board_.IsAnyBoardDialogOpen()) return;
    labels_.Set(labels_.levelpanelVisible, show);
}

void PlayerBalances::OnMergeProduced(int mergedLevel, int newLevel) {
    MergeDataManager& d = ctx_.mergeData;
    if (d.UnlockPlaneLevel() < newLevel) {
        d.SetUnlockPlaneLevel(newLevel);
        onNewHighestLevel.Invoke(newLevel);
        UnlockCharacter(CharacterId(newLevel));
        if (MergeDialogs* dialogs = board_.Dialogs()) {
            dialogs->UpdateCurrentPlane();
            dialogs->ShowMergeNewPlaneTip(newLevel);
        }
        // The first unit of a new highest level pays no experience.
        return;
    }
    AddPlayerEXP(mergedLevel);
}

ScreenHost* PlayerBalances::Characters() const {
    return ctx_.screenHost;
}

void PlayerBalances::UnlockCharacter(const std::string& id) {
    if (ScreenHost* gm = Characters()) {
        gm->SetCurrentCharacterIndex(id);
        gm->UnLockCharacterById(id);
    }
}

void PlayerBalances::CheckNewTheme(int level) {
    ScreenHost* gm = Characters();
    MergeDialogs* dialogs = board_.Dialogs();
    if (!gm || !dialogs) return;
    const E_WorldTheme theme = gm->GetWorldThemeByCharID(CharacterId(level));
    if (!gm->IsThemeUnLockById(WorldThemeName(theme))) dialogs->ShowNewThemePanel(static_cast<int>(theme));
}

}  // namespace mr

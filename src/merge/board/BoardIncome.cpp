/*
 * Sums what the units on the board earn per second, applies the running boosts, and feeds that one
 * figure to the income label and the offline reward. The offline check works against a flag in the
 * process statics: the call that finds it clear may schedule the dialog, and later calls only
 * carry the tutorials on, unless that dialog is still pending or open.
 */
#include "merge/board/BoardIncome.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "merge/MergePlane.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardContext.h"
#include "merge/board/BoardLabels.h"
#include "merge/board/TimeAway.h"

namespace mr {

BoardIncome::BoardIncome(GameContext& ctx, BoardContext& board, BoardLabels& labels, TimeAway& timeAway)
    : Node("BoardIncome"), ctx_(ctx), board_(board), labels_(labels), timeAway_(timeAway) {}

int64_t BoardIncome::GetCurrentRewardBySecond() {
    int64_t sum = 0;
    for (ParkingPlace* p : board_.Places()) {
        MergePlane* plane = p->GetPlane();
        // The unit merged away no longer earns; the hidden result already counts.
        if (!plane || plane->LeavingByMerge()) continue;
        const int l = plane->level;
        // Single precision on purpose: the figures players know (9 for level 2) come from it.
        const float bonus =
            1.0f + static_cast<float>((l - 1) * LevelDataManager::SKILL_COIN_TIME_LEVEL_RATE) * 0.01f;
        // Levels count from 1 and the table from 0, so a unit's level must be at least 1; level 1
        // gets no bonus.
        const float earn = static_cast<float>(MergeDataManager::BASE_PLANE_EARN[static_cast<size_t>(l - 1)]);
        sum = SatAdd(sum, SatFromDouble(static_cast<double>(bonus * earn)));
    }
    const MergeDataManager& d = ctx_.mergeData;
    // The boosts multiply each other: a sum of 9 becomes 18 with the first and 90 with both
    // running.
    if (d.COIN_SPEED_UP > 0) sum = SatMul(sum, 2);
    if (d.COIN_SPEED_UP_5X > 0) sum = SatMul(sum, 5);
    // Asking for the figure also refreshes the effect flag, so working out an offline reward does
    // so too.
    SetSpeedUpEffect(d.COIN_SPEED_UP > 0 || d.COIN_SPEED_UP_5X > 0);
    return sum;
}

void BoardIncome::UpdateIncome() {
    labels_.Set(labels_.incomeLabel, MergeDataManager::GetPriceFormat(GetCurrentRewardBySecond()) + "/s");
}

void BoardIncome::SetSpeedUpEffect(bool show) {
    labels_.Set(labels_.speedUpCoinEffectVisible, show);
}

int64_t BoardIncome::GetOfflineReward(double minutes) {
    // 200 minutes away count as 80, so 9 coins a second pay 80 * 60 * 9 = 43200.
    const double m = std::min(minutes, OFFLINE_MAX_MINUTES);
    return SatFromDouble(m * 60.0 * static_cast<double>(GetCurrentRewardBySecond()));
}

void BoardIncome::ContinueTutorials() {
    if (MergeTutorial* tutorial = board_.tutorial) {
        tutorial->ShowTutorialEndless();
        tutorial->ShowTutorialBattle();
    }
}

void BoardIncome::CheckAndShowOfflineEarning() {
    MergeStatics& s = ctx_.process.Get<MergeStatics>();
    MergeTutorial* tutorial = board_.tutorial;
    const bool tutorialOpen = tutorial && !tutorial->IsMergeTutorialEnd();
    if (s.ShowOfflineReward) {
        if (tutorialOpen && !isShowingOffline) tutorial->ShowMergeTutorialHand(true);
        if (isShowingOffline) return;
        ContinueTutorials();
        return;
    }
    s.ShowOfflineReward = true;
    if (timeAway_.spanMinutes >= 1.0) {
        isShowingOffline = true;
        // Captured by value, so the delayed dialog gets the span this check found.
        const double minutes = timeAway_.spanMinutes;
        DelayActoin(OFFLINE_DIALOG_DELAY, [this, minutes] {
            if (MergeDialogs* dialogs = board_.Dialogs()) dialogs->ShowOfflinePanel(minutes);
        });
        return;
    }
    if (tutorialOpen) tutorial->ShowMergeTutorialHand(true);
    ContinueTutorials();
}

}  // namespace mr

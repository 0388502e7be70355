/*
 * Puts gift boxes on empty places from two kinds of source: repeating timers that draw at random,
 * and sequences that pay out owed counts as room appears. Both walk the places in board order and
 * spawn through the units component. The air-drop flag links them: while it is set the timers
 * start no further air drop, and the free-gift sequence clears it once nothing is owed.
 */
#include "merge/board/BoardDrops.h"

#include <optional>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardContext.h"
#include "merge/board/BoardUnits.h"

namespace mr {

BoardDrops::BoardDrops(GameContext& ctx, BoardContext& board, BoardUnits& units)
    : Node("BoardDrops"), ctx_(ctx), board_(board), units_(units) {}

void BoardDrops::StartTimers() {
    InvokeRepeating("RepeatDropAFreeBox", FREE_BOX_FIRST, FREE_BOX_EVERY, [this] { RepeatDropAFreeBox(); });
    InvokeRepeating("RepeatFlyBox", FLY_BOX_FIRST, FLY_BOX_EVERY, [this] { RepeatFlyBox(); });
}

void BoardDrops::RepeatDropAFreeBox() {
    MergeDataManager& d = ctx_.mergeData;
    // The draw comes last, so a random number is used up only when an air-drop box has a place to
    // stand on.
    if (!d.IS_AIR_DROP_EFFECT && d.UnlockPlaneLevel() >= MergeDataManager::GEM_PLANE_NEED &&
        units_.GetEmptyPlaceNum() >= 1 && ctx_.random.Below(DROP_DRAWS) == 0) {
        DropAdsBox(1);
        return;
    }
    DropAFreeBox(1);
}

void BoardDrops::RepeatFlyBox() {
    MergeDataManager& d = ctx_.mergeData;
    // Draws 0 to 7 out of ten start the crossing, so it flies about four times in five.
    if (!d.IS_AIR_DROP_EFFECT && d.UnlockPlaneLevel() >= MergeDataManager::GEM_PLANE_NEED &&
        units_.GetEmptyPlaceNum() >= 1 && ctx_.random.Below(DROP_DRAWS) <= AIR_DROP_CROSSING_MAX)
        board_.Screen().AirDrop().StartFly();
}

void BoardDrops::DropAFreeBox(int count) {
    if (count <= 0) return;
    const int level = ctx_.mergeData.GetDropPlaneLevel();
    for (ParkingPlace* p : board_.Places()) {
        if (count <= 0) break;
        if (!p->IsEmpty()) continue;
        if (GiftBox* box = units_.SpawnAFreeBox(level, p)) box->StartAutoOpen();
        --count;
    }
}

void BoardDrops::DropAdsBox(int count) {
    if (count <= 0) return;
    MergeDataManager& d = ctx_.mergeData;
    d.IS_AIR_DROP_EFFECT = true;
    const int level = d.GetDropPlaneLevel();
    for (ParkingPlace* p : board_.Places()) {
        if (count <= 0) break;
        if (!p->IsEmpty()) continue;
        units_.SpawnAdsBox(level, p);
        --count;
    }
}

void BoardDrops::StartDrop4XFreeGift() {
    ctx_.mergeData.DROP_4X_GIFTBOX += FREE_GIFTS_GRANT;
    StartDrop4XSequence();
}

void BoardDrops::StartDrop4XSequence() {
    // Read once at the start, so boxes paid out by later passes keep this level even if a higher
    // one is unlocked meanwhile.
    const int level = ctx_.mergeData.GetDropPlaneLevel();
    StartSequence(std::make_unique<FunctionSequence>([this, level]() -> std::optional<double> {
        MergeDataManager& d = ctx_.mergeData;
        // Tested before placing, so the flag clears one pass after the last box. With four owed
        // and three empty places, the first pass leaves one owed, a later pass places it, and the
        // pass after that ends the sequence.
        if (d.DROP_4X_GIFTBOX <= 0) {
            d.IS_AIR_DROP_EFFECT = false;
            return std::nullopt;
        }
        for (ParkingPlace* p : board_.Places()) {
            if (d.DROP_4X_GIFTBOX <= 0) break;
            if (!p->IsEmpty()) continue;
            if (GiftBox* box = units_.SpawnAFreeBox(level, p)) box->StartAutoOpen();
            --d.DROP_4X_GIFTBOX;
        }
        return FREE_GIFTS_EVERY;
    }));
}

void BoardDrops::StartAutoDropGift() {
    if (ctx_.mergeData.DROP_BATTLE_GIFTBOX > 0) StartBattleDropSequence();
}

void BoardDrops::StartBattleDropSequence() {
    // A battle box holds a level a little below the highest unlocked one.
    const int u = ctx_.mergeData.UnlockPlaneLevel();
    // Highest unlocked 3 gives 2, 6 gives 4, 9 gives 6 and 10 also gives 6; 1 gives 0, which the
    // next line raises to 1.
    int level = u < 4 ? u - 1 : u < 7 ? u - 2 : u < 10 ? u - 3 : u - 4;
    if (level <= 0) level = 1;
    StartSequence(std::make_unique<FunctionSequence>([this, level]() -> std::optional<double> {
        MergeDataManager& d = ctx_.mergeData;
        if (d.DROP_BATTLE_GIFTBOX <= 0) return std::nullopt;
        for (ParkingPlace* p : board_.Places()) {
            if (d.DROP_BATTLE_GIFTBOX <= 0) break;
            if (!p->IsEmpty()) continue;
            if (GiftBox* box = units_.SpawnABattleBox(level, p)) box->StartAutoOpen();
            ctx_.log.Info("------DROP_BATTLE_GIFTBOX-----");
            --d.DROP_BATTLE_GIFTBOX;
        }
        return BATTLE_BOXES_EVERY;
    }));
}

}  // namespace mr

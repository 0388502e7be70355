/*
 * Runs the timed boosts of the board: 2× income, 5× income and auto-merge. Each start method adds
 * time to a counter in MergeDataManager and launches a sequence that takes one second off per
 * round and refreshes the income when it ends. A sequence step returns the seconds to wait before
 * the next step, or nullopt to finish. For the 2× boost and auto-merge, a run number in the same
 * data lets a newer sequence replace an older one. Auto-merge also opens boxes and slides one pair
 * of equal units together per round.
 */
#include "merge/board/BoardBoosts.h"

#include <algorithm>
#include <cstdint>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "merge/GiftBox.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardContext.h"
#include "merge/board/BoardIncome.h"
#include "merge/board/BoardUnits.h"
#include "ui/Sprite.h"

namespace mr {

BoardBoosts::BoardBoosts(GameContext& ctx, BoardContext& board, BoardUnits& units, BoardIncome& income)
    : Node("BoardBoosts"), ctx_(ctx), board_(board), units_(units), income_(income) {}

void BoardBoosts::UpdateSpeedUpTime() {
    if (MergeDialogs* dialogs = board_.Dialogs()) dialogs->UpdateSpeedUpTime();
}

void BoardBoosts::UpdateAotoMergeTime() {
    if (MergeDialogs* dialogs = board_.Dialogs()) dialogs->UpdateAotoMergeTime();
}

// ---------------------------------------------------------------------------------------------
// 2× and 5× income

void BoardBoosts::StartSpeedUp(int time) {
    MergeDataManager& d = ctx_.mergeData;
    // The sum is formed in 64 bits and capped before the cast, so a large grant cannot overflow
    // the int counter.
    d.COIN_SPEED_UP =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(d.COIN_SPEED_UP) + time, SPEED_UP_CAP));
    UpdateSpeedUpTime();
    income_.UpdateIncome();
    income_.SetSpeedUpEffect(false);
    StartSpeedUpSequence();
}

void BoardBoosts::StartSpeedUpSequence() {
    MergeDataManager& d = ctx_.mergeData;
    // Each start takes the next run number. When it goes from 2 to 3, the sequence holding 2 finds
    // itself outdated at its next step and ends, so two countdowns do not go on side by side.
    ++d.IS_COIN_SPEED_UP;
    income_.SetSpeedUpEffect(true);
    const int generation = d.IS_COIN_SPEED_UP;
    bool waited = false;
    StartSequence(
        std::make_unique<FunctionSequence>([this, generation, waited]() mutable -> std::optional<double> {
            MergeDataManager& dd = ctx_.mergeData;
            // The first step has no elapsed second to charge, so it only checks. From a counter of
            // 3 the sequence waits three times and ends when it reaches 0.
            if (waited) {
                --dd.COIN_SPEED_UP;
                UpdateSpeedUpTime();
            }
            if (generation < dd.IS_COIN_SPEED_UP || dd.COIN_SPEED_UP <= 0) {
                income_.SetSpeedUpEffect(false);
                income_.UpdateIncome();
                return std::nullopt;
            }
            waited = true;
            return 1.0;
        }));
}

void BoardBoosts::StartSpeedUp5X() {
    ctx_.mergeData.COIN_SPEED_UP_5X += SPEED_UP_5X_GRANT;
    income_.SetSpeedUpEffect(false);
    income_.UpdateIncome();
    StartSpeedUp5xSequence();
}

void BoardBoosts::StartSpeedUp5xSequence() {
    income_.SetSpeedUpEffect(true);
    bool waited = false;
    StartSequence(std::make_unique<FunctionSequence>([this, waited]() mutable -> std::optional<double> {
        MergeDataManager& d = ctx_.mergeData;
        if (waited) --d.COIN_SPEED_UP_5X;
        if (d.COIN_SPEED_UP_5X <= 0) {
            income_.SetSpeedUpEffect(false);
            // The air-drop flag is cleared together with the end of the 5× time, before the income
            // is refreshed.
            d.IS_AIR_DROP_EFFECT = false;
            income_.UpdateIncome();
            return std::nullopt;
        }
        waited = true;
        return 1.0;
    }));
}

// ---------------------------------------------------------------------------------------------
// Auto-merge

void BoardBoosts::StartAutoMerge(int time) {
    MergeDataManager& d = ctx_.mergeData;
    // Added in 64 bits and limited to the int range, as the stored counter is an int.
    d.PLANE_AUTO_MERGE =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(d.PLANE_AUTO_MERGE) + time, INT32_MAX));
    existPlanes.clear();
    UpdateAotoMergeTime();
    income_.UpdateIncome();
    StartAutoMergeSequence();
}

void BoardBoosts::StartAutoMergeSequence() {
    MergeDataManager& d = ctx_.mergeData;
    ++d.IS_PLANE_AUTO_MERGE;
    const int generation = d.IS_PLANE_AUTO_MERGE;
    // The loop of one-second steps: check, then (dialog: wait 1) or (open boxes, wait 0.4, pick and
    // slide a pair, wait 0.6), then one second off the counter.
    enum class Next { Check, Pick, CountDown };
    Next next = Next::Check;
    StartSequence(
        std::make_unique<FunctionSequence>([this, generation, next]() mutable -> std::optional<double> {
            MergeDataManager& dd = ctx_.mergeData;
            // CountDown moves on to Check within the same call, so no extra wait slips in between
            // two rounds. The other steps leave the loop by returning.
            for (;;) {
                switch (next) {
                    case Next::CountDown:
                        dd.PLANE_AUTO_MERGE = std::max(0, dd.PLANE_AUTO_MERGE - 1);
                        UpdateAotoMergeTime();
                        next = Next::Check;
                        continue;
                    case Next::Check:
                        if (generation < dd.IS_PLANE_AUTO_MERGE || dd.PLANE_AUTO_MERGE <= 0) {
                            income_.UpdateIncome();
                            return std::nullopt;
                        }
                        // An open dialog stops the opening and merging but not the clock: the
                        // round waits its second and still counts down.
                        if (board_.IsAnyBoardDialogOpen()) {
                            next = Next::CountDown;
                            return 1.0;
                        }
                        // Fly boxes are left closed; every other box is opened before the pick, so
                        // its unit can join this round once it has come out.
                        for (ParkingPlace* p : board_.Places())
                            if (GiftBox* box = p->GetBox(); box && box->giftBoxType != GiftBoxType::FlyBox)
                                box->DirectOpenBox();
                        next = Next::Pick;
                        return AUTO_MERGE_OPEN_WAIT;
                    case Next::Pick:
                        AutoMergeStep();
                        next = Next::CountDown;
                        return AUTO_MERGE_MERGE_WAIT;
                }
            }
        }));
}

void BoardBoosts::AutoMergeStep() {
    // The list is rebuilt each round, because units kept from the last one may since have been
    // merged or sold. Units held by the player, inactive or already in a merge are left out.
    existPlanes.clear();
    for (ParkingPlace* p : board_.Places())
        if (MergePlane* plane = p->GetPlane();
            plane && !plane->Pressed() && plane->ActiveSelf() && !plane->InMergeWindow())
            existPlanes.push_back(plane);
    // With fewer than two candidates or a hidden board nothing moves, yet the caller still charges
    // the second.
    if (existPlanes.size() < 2 || !board_.Screen().IsBoardShown()) return;
    auto pair = GetTheSmallPlaneInArrary(existPlanes);
    if (!pair) return;
    MergePlane* a = pair->first;
    MergePlane* b = pair->second;
    // The way from b's place to a's. With a at x 180 and b at x 540 it is -360, so b slides left
    // onto a.
    const ui::Vec2 offset = a->parkingPlace->ScreenPosition() - b->parkingPlace->ScreenPosition();
    // The moving unit is lifted to the dragged depth so that it passes over the others. Each way
    // out of the slide has to put both depths back.
    b->depth = MergePlane::DEPTH_DRAGGED;
    b->sprite->depth = MergePlane::DEPTH_DRAGGED;
    // The serial is kept instead of the pointer, since a may be gone when the slide ends.
    // FindPlane then looks the unit up afresh.
    const uint64_t aSerial = a->Serial();
    b->SlideBy(offset, AUTO_MERGE_SLIDE_SECONDS, [this, b, aSerial] {
        // The partner may have been sold, moved or merged by the player during the slide.
        MergePlane* target = units_.FindPlane(aSerial);
        // Both units are tested again, as either can have changed during the slide. If the pair no
        // longer fits, b returns to rest on its own place.
        if (!target || target->level != b->level || b->Pressed() || target->InMergeWindow() ||
            b->InMergeWindow()) {
            b->depth = MergePlane::DEPTH_REST;
            b->sprite->depth = MergePlane::DEPTH_REST;
            b->localPosition = {};
            return;
        }
        AutoMergePlane(b, target);
    });
}

void BoardBoosts::AutoMergePlane(MergePlane* movePlane, MergePlane* targetPlane) {
    // The place is read from the target now, so a partner that was moved during the slide is
    // merged where it stands at this moment.
    ParkingPlace* q = targetPlane->parkingPlace;
    movePlane->depth = MergePlane::DEPTH_REST;
    movePlane->sprite->depth = MergePlane::DEPTH_REST;
    movePlane->MergeInto(targetPlane, q);
}

std::optional<std::pair<MergePlane*, MergePlane*>> BoardBoosts::GetTheSmallPlaneInArrary(
    std::vector<MergePlane*> planes) {
    // The list was passed by value, so sorting leaves existPlanes as it was. Being stable, the
    // sort keeps equal levels in board order: levels 3, 1, 3, 1 become 1, 1, 3, 3, and the earlier
    // of the two level 1 units becomes the target.
    std::stable_sort(planes.begin(), planes.end(),
                     [](const MergePlane* x, const MergePlane* y) { return x->level < y->level; });
    // Levels rise through the list, so the first match is the lowest pair. Units at
    // PLANE_TEMPLATE_COUNT are passed over, and without any other pair the result is empty.
    for (size_t i = 0; i + 1 < planes.size(); ++i)
        for (size_t j = i + 1; j < planes.size(); ++j)
            if (planes[j]->level == planes[i]->level && planes[i]->level < MergePlane::PLANE_TEMPLATE_COUNT)
                return std::make_pair(planes[i], planes[j]);
    return std::nullopt;
}

}  // namespace mr

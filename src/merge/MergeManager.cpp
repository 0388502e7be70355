#include "merge/MergeManager.h"
#include "game/PlayerCharacter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "game/GameManager.h"
#include "game/GameManagerStatics.h"
#include "game/SoundManager.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "services/SDKManager.h"
#include "ui/Sprite.h"

namespace mr {

namespace {

constexpr double kMsPerMinute = 60000.0;

}  // namespace

MergeManager::MergeManager(GameContext& ctx, MergePanel* panel)
    : Node("MergeManager"), mergePanel(panel), ctx_(ctx) {
    ctx_.mergeManager = this;
    Data().InitPlayerCoin();
    spanMinutes = GetTimeToLastSpin();
    Listen(ctx_.scene.onApplicationPause, [this](bool paused) {
        if (paused)
            OnLeaveForeground();
        else
            OnEnterForeground();
    });
    // A run may end in anything from a crash to a closed tab; the board is written as it begins.
    Listen(ctx_.process.Get<GameManagerStatics>().GameStateChanged, [this](GameState now, GameState) {
        if (now == GameState::Playing) SaveGame();
    });
    Listen(ctx_.scene.onApplicationQuit, [this] {
        // Quitting from the foreground saves like leaving it; after a pause it is already saved.
        if (inForeground_) OnLeaveForeground();
    });
}

MergeManager::~MergeManager() {
    if (ctx_.mergeManager == this) ctx_.mergeManager = nullptr;
}

void MergeManager::OnDestroy() {}

MergeDataManager& MergeManager::Data() const {
    return ctx_.mergeData;
}
MergeStatics& MergeManager::Statics() const {
    return ctx_.process.Get<MergeStatics>();
}

void MergeManager::PlaySound(const std::string& name) const {
    if (ctx_.soundManager)
        ctx_.soundManager->PlaySound(name);
    else if (ctx_.platform.audio)
        ctx_.platform.audio->PlayEffect(name, 1);
}

void MergeManager::GameEvent(const std::string& key) const {
    ctx_.log.Info("event " + key);
}

// ---------------------------------------------------------------------------------------------
// Start

void MergeManager::Start() {
    MergeDataManager& d = Data();
    d.IS_AIR_DROP_EFFECT = false;
    if (mergePanel) mergePanel->SpawnPlaces();
    LoadGame();
    existPlanes.clear();
    SetLabel(playerLevelLabel, ctx_.loc.Get("LABEL_Grade") + " " + std::to_string(d.PlayerLevel()));
    RefreshBalanceLabels();
    UpdateIncome();
    InvokeRepeating("RepeatDropAFreeBox", kFreeBoxFirst, kFreeBoxEvery, [this] { RepeatDropAFreeBox(); });
    InvokeRepeating("RepeatFlyBox", kFlyBoxFirst, kFlyBoxEvery, [this] { RepeatFlyBox(); });
    CheckAndShowOfflineEarning();
    Statics().DataInit = true;
    // What the run-time counters still owe carries on after a scene reload.
    if (d.DROP_4X_GIFTBOX > 0) StartDrop4XSequence();
    if (d.COIN_SPEED_UP > 0) StartSpeedUpSequence();
    if (d.COIN_SPEED_UP_5X > 0) StartSpeedUp5xSequence();
    if (d.DROP_BATTLE_GIFTBOX > 0) StartBattleDropSequence();
    if (d.PLANE_AUTO_MERGE > 0) StartAutoMergeSequence();
}

// ---------------------------------------------------------------------------------------------
// Units and boxes

MergePlane* MergeManager::SpawnAPlane(int level, ParkingPlace* place, bool scaleUp) {
    if (!place || level < 1 || level > kPlaneTemplateCount) {
        ctx_.log.Warn("no unit template for level " + std::to_string(level));
        return nullptr;
    }
    auto* plane = place->childAnchor->Add<MergePlane>(ctx_, level);
    plane->localScale = Vec3::One();
    plane->localPosition = {};
    plane->parkingPlace = place;
    plane->EnableEarnCoin();
    UpdateIncome();
    if (scaleUp) plane->PlayAnimation("MergeDone");
    return plane;
}

GiftBox* MergeManager::SpawnBoxOf(GiftBoxType type, int planeIndex, ParkingPlace* place) {
    if (!place) return nullptr;
    auto* box = place->childAnchor->Add<GiftBox>(ctx_, type);
    box->localScale = Vec3::One();
    box->localPosition = {};
    box->SetUpBox(planeIndex, place);
    return box;
}

GiftBox* MergeManager::SpawnABox(int planeIndex, ParkingPlace* place) {
    return SpawnBoxOf(GiftBoxType::PurchaseBox, planeIndex, place);
}
GiftBox* MergeManager::SpawnABattleBox(int planeIndex, ParkingPlace* place) {
    return SpawnBoxOf(GiftBoxType::BattleBox, planeIndex, place);
}
GiftBox* MergeManager::SpawnAFreeBox(int planeIndex, ParkingPlace* place) {
    return SpawnBoxOf(GiftBoxType::FreeBox, planeIndex, place);
}
GiftBox* MergeManager::SpawnAdsBox(int planeIndex, ParkingPlace* place) {
    return SpawnBoxOf(GiftBoxType::FlyBox, planeIndex, place);
}

int MergeManager::GetEmptyPlaceNum() const {
    int n = 0;
    if (mergePanel)
        for (ParkingPlace* p : mergePanel->places) n += p->IsEmpty();
    return n;
}

MergePlane* MergeManager::FindPlane(uint64_t serial) const {
    if (!mergePanel) return nullptr;
    for (ParkingPlace* p : mergePanel->places)
        for (const auto& c : p->childAnchor->Children())
            if (c->tag == MergePlane::kTag && !c->IsDestroying() &&
                static_cast<MergePlane*>(c.get())->Serial() == serial)
                return static_cast<MergePlane*>(c.get());
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Save and restore

SaveObject MergeManager::CurrentBoard() const {
    SaveObject board;
    if (!mergePanel) return board;
    for (ParkingPlace* p : mergePanel->places) {
        if (MergePlane* plane = p->GetPlane())
            board.listPlanes.push_back({plane->level, plane->parkingPlace
                                                          ? plane->parkingPlace->GetPlaceIndex()
                                                          : p->GetPlaceIndex()});
        else if (GiftBox* box = p->GetBox())
            board.listBoxes.push_back(
                {box->planeIndex, static_cast<int>(box->giftBoxType),
                 box->parkPlace ? box->parkPlace->GetPlaceIndex() : p->GetPlaceIndex()});
    }
    return board;
}

void MergeManager::SaveGame() {
    if (!loadData) return;
    ctx_.prefs.SetString(KEY_LIST_PLANES, BoardToJson(CurrentBoard()));
    ctx_.prefs.Flush();
    Data().SavePlayerCoin();
}

bool MergeManager::LoadGame() {
    const std::string text = ctx_.prefs.GetString(KEY_LIST_PLANES, kDefaultBoardJson);
    std::string error;
    const auto board = ParseBoardJson(text, error);
    auto fail = [&](const std::string& why) {
        // Keep the stored text: a later save in this scene would replace the player's board with
        // whatever part of it was restored.
        ctx_.log.Warn("board save not restored (" + why + "); it will not be overwritten");
        return false;
    };
    if (!board) return fail(error);
    for (const PlaneObject& p : board->listPlanes) {
        if (p.parkingIndex < 0) return fail("negative place index " + std::to_string(p.parkingIndex));
        if (p.level < 1 || p.level > kPlaneTemplateCount)
            return fail("no unit of level " + std::to_string(p.level));
        if (ParkingPlace* place = mergePanel ? mergePanel->GetPlace(p.parkingIndex) : nullptr)
            SpawnAPlane(p.level, place, false);
    }
    for (const BoxObject& b : board->listBoxes) {
        if (b.parkingIndex < 0) return fail("negative place index " + std::to_string(b.parkingIndex));
        ParkingPlace* place = mergePanel ? mergePanel->GetPlace(b.parkingIndex) : nullptr;
        if (!place) continue;
        if (b.boxType < 0 || b.boxType > 3) continue;  // a kind this game does not know
        // A box must open into a unit that exists; finding out only when it opens would lose it.
        if (b.planeLevel < 1 || b.planeLevel > kPlaneTemplateCount)
            return fail("box of unit level " + std::to_string(b.planeLevel));
        switch (static_cast<GiftBoxType>(b.boxType)) {
            case GiftBoxType::FreeBox:
                SpawnAFreeBox(b.planeLevel, place);
                break;
            case GiftBoxType::PurchaseBox:
                SpawnABox(b.planeLevel, place);
                break;
            case GiftBoxType::FlyBox:
                SpawnAdsBox(b.planeLevel, place);
                Data().IS_AIR_DROP_EFFECT = true;
                break;
            case GiftBoxType::BattleBox:
                SpawnABattleBox(b.planeLevel, place);
                break;
        }
    }
    loadData = true;
    if (!Statics().DataInit) DropAFreeBox(static_cast<int>(std::trunc(spanMinutes)));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Balances and labels

void MergeManager::SetLabel(std::string& label, std::string text) {
    if (label == text) return;
    label = std::move(text);
    onLabelsChanged.Invoke();
}

void MergeManager::RefreshBalanceLabels() {
    SetLabel(coinLabel, MergeDataManager::GetPriceFormat(Data().PlayerCoin()));
    SetLabel(gemLabel, MergeDataManager::GetPriceFormat(Data().PlayerGem()));
}

void MergeManager::UpdateCoin(int64_t add) {
    Data().AddPlayerCoin(add);
    SetLabel(coinLabel, MergeDataManager::GetPriceFormat(Data().PlayerCoin()));
    onCoinChanged.Invoke(add);
}

void MergeManager::UpdateGem(int add) {
    MergeDataManager& d = Data();
    const int64_t sum = static_cast<int64_t>(d.PlayerGem()) + add;
    d.SetPlayerGem(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    SetLabel(gemLabel, MergeDataManager::GetPriceFormat(d.PlayerGem()));
    onGemChanged.Invoke(add);
}

// ---------------------------------------------------------------------------------------------
// Experience and player level

bool MergeManager::IsLevelUp() const {
    const int level = Data().PlayerLevel();
    if (level < 1 || level > static_cast<int>(MergeDataManager::BASE_LEVEL_EXP.size())) return false;
    int64_t need = 0;
    for (int i = 0; i < level; ++i)
        need = SatAdd(need, MergeDataManager::BASE_LEVEL_EXP[static_cast<size_t>(i)]);
    return Data().PlayerEXP() >= need;
}

void MergeManager::AddPlayerEXP(int planeLevel) {
    MergeDataManager& d = Data();
    if (planeLevel < 0 || planeLevel >= static_cast<int>(MergeDataManager::BASE_PLANE_EXP.size())) {
        ctx_.log.Warn("no experience for level " + std::to_string(planeLevel));
        return;
    }
    d.SetPlayerEXP(SatAdd(d.PlayerEXP(), MergeDataManager::BASE_PLANE_EXP[static_cast<size_t>(planeLevel)]));
    if (IsLevelUp()) {
        d.SetPlayerLevel(d.PlayerLevel() + 1);
        SetLabel(playerLevelLabel, ctx_.loc.Get("LABEL_Grade") + " " + std::to_string(d.PlayerLevel()));
        if (mergePanel && mergePanel->dialogs) mergePanel->dialogs->ShowNewLevelTip(d.PlayerLevel());
        return;
    }
    CheckNewTheme(planeLevel + 1);
}

void MergeManager::ShowLevelPanel(bool show) {
    if (show && mergePanel && mergePanel->IsAnyBoardDialogOpen()) return;
    if (levelpanelVisible == show) return;
    levelpanelVisible = show;
    onLabelsChanged.Invoke();
}

void MergeManager::OnMergeProduced(int mergedLevel, int newLevel) {
    MergeDataManager& d = Data();
    if (d.UnlockPlaneLevel() < newLevel) {
        d.SetUnlockPlaneLevel(newLevel);
        UnlockCharacter(CharacterId(newLevel));
        if (mergePanel && mergePanel->dialogs) {
            mergePanel->dialogs->UpdateCurrentPlane();
            mergePanel->dialogs->ShowMergeNewPlaneTip(newLevel);
        }
        return;
    }
    AddPlayerEXP(mergedLevel);
}

// ---------------------------------------------------------------------------------------------
// Time away

int64_t MergeManager::getNowTime() const {
    return ctx_.UnbiasedNowMs();
}

void MergeManager::SetLastFreeSpinDateAsNow() {
    const std::string countText = ctx_.prefs.GetString(KEY_TOTAL_GIFTS_COUNT, "0");
    auto count = ParseInt64(countText);
    if (!count) {
        // An unreadable count starts again from 0 rather than stopping the time measurement.
        ctx_.log.Warn("TotalGiftsCount '" + countText + "' is not a number; counting from 0");
        count = 0;
    }
    ctx_.prefs.SetString(KEY_TOTAL_GIFTS_COUNT, std::to_string(SatAdd(*count, 1)));
    lastFreeSpinDate = std::to_string(UnixMsToFileTime(getNowTime()));
    ctx_.prefs.SetString(KEY_LAST_FREE_GIFT_DATE, lastFreeSpinDate);
    ctx_.prefs.Flush();
}

double MergeManager::GetTimeToLastSpin() {
    if (lastFreeSpinDate == kNullGiftDate)
        lastFreeSpinDate = ctx_.prefs.GetString(KEY_LAST_FREE_GIFT_DATE, "");
    if (lastFreeSpinDate.empty()) {
        SetLastFreeSpinDateAsNow();
        return 0;
    }
    const auto fileTime = ParseInt64(lastFreeSpinDate);
    if (!fileTime) {
        ctx_.log.Warn("LastFreeGiftDate '" + lastFreeSpinDate + "' is not a time; counting 359 minutes away");
        SetLastFreeSpinDateAsNow();
        return 359;
    }
    const double ms = static_cast<double>(getNowTime()) - static_cast<double>(FileTimeToUnixMs(*fileTime));
    return ClampTimeSpan(ms / kMsPerMinute);
}

double MergeManager::ClampTimeSpan(double minutes) {
    if (minutes >= -1.0 / 60.0) return minutes;
    // The clock went back: measure from now on.
    lastFreeSpinDate = std::to_string(UnixMsToFileTime(getNowTime()));
    ctx_.prefs.SetString(KEY_LAST_FREE_GIFT_DATE, lastFreeSpinDate);
    ctx_.prefs.Flush();
    return 0;
}

// ---------------------------------------------------------------------------------------------
// Income and offline earnings

int64_t MergeManager::GetCurrentRewardBySecond() {
    int64_t sum = 0;
    if (mergePanel) {
        for (ParkingPlace* p : mergePanel->places) {
            MergePlane* plane = p->GetPlane();
            if (!plane) continue;
            const int l = plane->level;
            // Single precision on purpose: the figures players know (9 for level 2) come from it.
            const float bonus =
                1.0f + static_cast<float>((l - 1) * LevelDataManager::SKILL_COIN_TIME_LEVEL_RATE) * 0.01f;
            const float earn =
                static_cast<float>(MergeDataManager::BASE_PLANE_EARN[static_cast<size_t>(l - 1)]);
            sum = SatAdd(sum, SatFromDouble(static_cast<double>(bonus * earn)));
        }
    }
    const MergeDataManager& d = Data();
    if (d.COIN_SPEED_UP > 0) sum = SatMul(sum, 2);
    if (d.COIN_SPEED_UP_5X > 0) sum = SatMul(sum, 5);
    if (d.COIN_SPEED_UP <= 0 && d.COIN_SPEED_UP_5X <= 0)
        SetSpeedUpEffect(false);
    else
        SetSpeedUpEffect(true);
    return sum;
}

void MergeManager::UpdateIncome() {
    SetLabel(incomeLabel, MergeDataManager::GetPriceFormat(GetCurrentRewardBySecond()) + "/s");
}

int64_t MergeManager::GetOfflineReward(double minutes) {
    const double m = std::min(minutes, kOfflineMaxMinutes);
    return SatFromDouble(m * 60.0 * static_cast<double>(GetCurrentRewardBySecond()));
}

void MergeManager::CheckAndShowOfflineEarning() {
    MergeStatics& s = Statics();
    const bool tutorialOpen = tutorial && !tutorial->IsMergeTutorialEnd();
    if (s.ShowOfflineReward) {
        if (tutorialOpen && !isShowingOffline) tutorial->ShowMergeTutorialHand(true);
        if (isShowingOffline) return;
        if (tutorial) {
            tutorial->ShowTutorialEndless();
            tutorial->ShowTutorialBattle();
        }
        return;
    }
    s.ShowOfflineReward = true;
    if (spanMinutes >= 1.0) {
        isShowingOffline = true;
        const double minutes = spanMinutes;
        DelayActoin(0.15, [this, minutes] {
            if (mergePanel && mergePanel->dialogs) mergePanel->dialogs->ShowOfflinePanel(minutes);
        });
        return;
    }
    if (tutorialOpen) tutorial->ShowMergeTutorialHand(true);
    if (tutorial) {
        tutorial->ShowTutorialEndless();
        tutorial->ShowTutorialBattle();
    }
}

// ---------------------------------------------------------------------------------------------
// Drops

void MergeManager::RepeatDropAFreeBox() {
    MergeDataManager& d = Data();
    if (!d.IS_AIR_DROP_EFFECT && d.UnlockPlaneLevel() >= MergeDataManager::GEM_PLANE_NEED &&
        GetEmptyPlaceNum() >= 1 && ctx_.random.Below(10) == 0) {
        DropAdsBox(1);
        return;
    }
    DropAFreeBox(1);
}

void MergeManager::RepeatFlyBox() {
    MergeDataManager& d = Data();
    if (!d.IS_AIR_DROP_EFFECT && d.UnlockPlaneLevel() >= MergeDataManager::GEM_PLANE_NEED &&
        GetEmptyPlaceNum() >= 1 && ctx_.random.Below(10) <= 7 && mergePanel && mergePanel->flyBox)
        mergePanel->flyBox->StartFly();
}

void MergeManager::DropAFreeBox(int count) {
    if (count <= 0 || !mergePanel) return;
    const int level = Data().GetDropPlaneLevel();
    for (ParkingPlace* p : mergePanel->places) {
        if (count <= 0) break;
        if (!p->IsEmpty()) continue;
        if (GiftBox* box = SpawnAFreeBox(level, p)) box->StartAutoOpen();
        --count;
    }
}

void MergeManager::DropAdsBox(int count) {
    if (count <= 0 || !mergePanel) return;
    Data().IS_AIR_DROP_EFFECT = true;
    const int level = Data().GetDropPlaneLevel();
    for (ParkingPlace* p : mergePanel->places) {
        if (count <= 0) break;
        if (!p->IsEmpty()) continue;
        SpawnAdsBox(level, p);
        --count;
    }
}

void MergeManager::StartDrop4XFreeGift() {
    Data().DROP_4X_GIFTBOX += 4;
    StartDrop4XSequence();
}

void MergeManager::StartDrop4XSequence() {
    const int level = Data().GetDropPlaneLevel();
    StartSequence(std::make_unique<FunctionSequence>([this, level]() -> std::optional<double> {
        MergeDataManager& d = Data();
        if (d.DROP_4X_GIFTBOX <= 0) {
            d.IS_AIR_DROP_EFFECT = false;
            return std::nullopt;
        }
        if (mergePanel)
            for (ParkingPlace* p : mergePanel->places) {
                if (d.DROP_4X_GIFTBOX <= 0) break;
                if (!p->IsEmpty()) continue;
                if (GiftBox* box = SpawnAFreeBox(level, p)) box->StartAutoOpen();
                --d.DROP_4X_GIFTBOX;
            }
        return 2.0;
    }));
}

void MergeManager::StartAutoDropGift() {
    if (Data().DROP_BATTLE_GIFTBOX > 0) StartBattleDropSequence();
}

void MergeManager::StartBattleDropSequence() {
    const int u = Data().UnlockPlaneLevel();
    int level = u < 4 ? u - 1 : u < 7 ? u - 2 : u < 10 ? u - 3 : u - 4;
    if (level <= 0) level = 1;
    StartSequence(std::make_unique<FunctionSequence>([this, level]() -> std::optional<double> {
        MergeDataManager& d = Data();
        if (d.DROP_BATTLE_GIFTBOX <= 0) return std::nullopt;
        if (mergePanel)
            for (ParkingPlace* p : mergePanel->places) {
                if (d.DROP_BATTLE_GIFTBOX <= 0) break;
                if (!p->IsEmpty()) continue;
                if (GiftBox* box = SpawnABattleBox(level, p)) box->StartAutoOpen();
                ctx_.log.Info("------DROP_BATTLE_GIFTBOX-----");
                --d.DROP_BATTLE_GIFTBOX;
            }
        return 1.3;
    }));
}

// ---------------------------------------------------------------------------------------------
// Boosts

void MergeManager::SetSpeedUpEffect(bool show) {
    if (speedUpCoinEffectVisible == show) return;
    speedUpCoinEffectVisible = show;
    onLabelsChanged.Invoke();
}

void MergeManager::UpdateSpeedUpTime() {
    if (mergePanel && mergePanel->dialogs) mergePanel->dialogs->UpdateSpeedUpTime();
}

void MergeManager::UpdateAotoMergeTime() {
    if (mergePanel && mergePanel->dialogs) mergePanel->dialogs->UpdateAotoMergeTime();
}

void MergeManager::StartSpeedUp(int time) {
    MergeDataManager& d = Data();
    d.COIN_SPEED_UP =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(d.COIN_SPEED_UP) + time, kSpeedUpCap));
    UpdateSpeedUpTime();
    UpdateIncome();
    SetSpeedUpEffect(false);
    StartSpeedUpSequence();
}

void MergeManager::StartSpeedUpSequence() {
    MergeDataManager& d = Data();
    ++d.IS_COIN_SPEED_UP;
    SetSpeedUpEffect(true);
    const int generation = d.IS_COIN_SPEED_UP;
    bool waited = false;
    StartSequence(
        std::make_unique<FunctionSequence>([this, generation, waited]() mutable -> std::optional<double> {
            MergeDataManager& dd = Data();
            if (waited) {
                --dd.COIN_SPEED_UP;
                UpdateSpeedUpTime();
            }
            if (generation < dd.IS_COIN_SPEED_UP || dd.COIN_SPEED_UP <= 0) {
                SetSpeedUpEffect(false);
                UpdateIncome();
                return std::nullopt;
            }
            waited = true;
            return 1.0;
        }));
}

void MergeManager::StartSpeedUp5X() {
    Data().COIN_SPEED_UP_5X += kSpeedUp5xGrant;
    SetSpeedUpEffect(false);
    UpdateIncome();
    StartSpeedUp5xSequence();
}

void MergeManager::StartSpeedUp5xSequence() {
    SetSpeedUpEffect(true);
    bool waited = false;
    StartSequence(std::make_unique<FunctionSequence>([this, waited]() mutable -> std::optional<double> {
        MergeDataManager& d = Data();
        if (waited) --d.COIN_SPEED_UP_5X;
        if (d.COIN_SPEED_UP_5X <= 0) {
            SetSpeedUpEffect(false);
            d.IS_AIR_DROP_EFFECT = false;
            UpdateIncome();
            return std::nullopt;
        }
        waited = true;
        return 1.0;
    }));
}

void MergeManager::StartAutoMerge(int time) {
    MergeDataManager& d = Data();
    d.PLANE_AUTO_MERGE =
        static_cast<int>(std::min<int64_t>(static_cast<int64_t>(d.PLANE_AUTO_MERGE) + time, INT32_MAX));
    existPlanes.clear();
    UpdateAotoMergeTime();
    UpdateIncome();
    StartAutoMergeSequence();
}

void MergeManager::StartAutoMergeSequence() {
    MergeDataManager& d = Data();
    ++d.IS_PLANE_AUTO_MERGE;
    const int generation = d.IS_PLANE_AUTO_MERGE;
    // The loop of one-second steps: check, then (dialog: wait 1) or (open boxes, wait 0.4, pick and
    // slide a pair, wait 0.6), then one second off the counter.
    enum class Next { Check, Pick, CountDown };
    Next next = Next::Check;
    StartSequence(std::make_unique<FunctionSequence>([this, generation,
                                                      next]() mutable -> std::optional<double> {
        MergeDataManager& dd = Data();
        for (;;) {
            switch (next) {
                case Next::CountDown:
                    dd.PLANE_AUTO_MERGE = std::max(0, dd.PLANE_AUTO_MERGE - 1);
                    UpdateAotoMergeTime();
                    next = Next::Check;
                    continue;
                case Next::Check:
                    if (generation < dd.IS_PLANE_AUTO_MERGE || dd.PLANE_AUTO_MERGE <= 0) {
                        UpdateIncome();
                        return std::nullopt;
                    }
                    if (mergePanel && mergePanel->IsAnyBoardDialogOpen()) {
                        next = Next::CountDown;
                        return 1.0;
                    }
                    if (mergePanel)
                        for (ParkingPlace* p : mergePanel->places)
                            if (GiftBox* box = p->GetBox(); box && box->giftBoxType != GiftBoxType::FlyBox)
                                box->DirectOpenBox();
                    next = Next::Pick;
                    return 0.4;
                case Next::Pick:
                    AutoMergeStep();
                    next = Next::CountDown;
                    return 0.6;
            }
        }
    }));
}

void MergeManager::AutoMergeStep() {
    existPlanes.clear();
    if (!mergePanel) return;
    for (ParkingPlace* p : mergePanel->places)
        if (MergePlane* plane = p->GetPlane(); plane && !plane->Pressed() && plane->ActiveSelf())
            existPlanes.push_back(plane);
    if (existPlanes.size() < 2 || !mergePanel->IsShown()) return;
    auto pair = GetTheSmallPlaneInArrary(existPlanes);
    if (!pair) return;
    MergePlane* a = pair->first;
    MergePlane* b = pair->second;
    const ui::Vec2 offset = a->parkingPlace->ScreenPosition() - b->parkingPlace->ScreenPosition();
    b->depth = MergePlane::kDepthDragged;
    b->sprite->depth = MergePlane::kDepthDragged;
    const uint64_t aSerial = a->Serial();
    b->SlideBy(offset, 0.3f, [this, b, aSerial] {
        // The partner may have been sold or moved by the player during the slide.
        MergePlane* target = FindPlane(aSerial);
        if (!target || target->level != b->level || b->Pressed()) {
            b->depth = MergePlane::kDepthRest;
            b->sprite->depth = MergePlane::kDepthRest;
            b->localPosition = {};
            return;
        }
        AutoMergePlane(b, target);
    });
}

void MergeManager::AutoMergePlane(MergePlane* movePlane, MergePlane* targetPlane) {
    ParkingPlace* q = targetPlane->parkingPlace;
    movePlane->depth = MergePlane::kDepthRest;
    movePlane->sprite->depth = MergePlane::kDepthRest;
    movePlane->MergeInto(targetPlane, q);
}

std::optional<std::pair<MergePlane*, MergePlane*>> MergeManager::GetTheSmallPlaneInArrary(
    std::vector<MergePlane*> planes) {
    std::stable_sort(planes.begin(), planes.end(),
                     [](const MergePlane* x, const MergePlane* y) { return x->level < y->level; });
    for (size_t i = 0; i + 1 < planes.size(); ++i)
        for (size_t j = i + 1; j < planes.size(); ++j)
            if (planes[j]->level == planes[i]->level && planes[i]->level < kPlaneTemplateCount)
                return std::make_pair(planes[i], planes[j]);
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Foreground

void MergeManager::OnLeaveForeground() {
    inForeground_ = false;
    SaveGame();
    spanMinutes = 0;
    Statics().ShowOfflineReward = false;
    SetLastFreeSpinDateAsNow();
}

void MergeManager::OnEnterForeground() {
    inForeground_ = true;
    Data().InitPlayerCoin();
    RefreshBalanceLabels();
    spanMinutes = GetTimeToLastSpin();
    CheckAndShowOfflineEarning();
    RewardSiblingGameReturn();
}

void MergeManager::UnlockCharacter(const std::string& id) {
    if (GameManager* gm = ctx_.gameManager) {
        gm->SetCurrentCharacterIndex(id);
        gm->UnLockCharacterById(id);
    }
}

void MergeManager::CheckNewTheme(int level) {
#if __has_include("game/GameManager.h")
    GameManager* gm = ctx_.gameManager;
    if (!gm || !mergePanel || !mergePanel->dialogs) return;
    const E_WorldTheme theme = gm->GetWorldThemeByCharID(CharacterId(level));
    if (!gm->IsThemeUnLockById(WorldThemeName(theme)))
        mergePanel->dialogs->ShowNewThemePanel(static_cast<int>(theme));
#else
    (void)level;
#endif
}

void MergeManager::RewardSiblingGameReturn() {
    auto& gm = ctx_.process.Get<GameManagerStatics>();
    if (!gm.IsDownLoadingNewGame) return;
    gm.IsDownLoadingNewGame = false;
    if (GetTimeToLastSpin() * 60.0 <= 6.0) return;
    UpdateGem(30);
    static constexpr const char* kKeys[] = {"QIM_DOWNLOAD_VARNOLY", "QIM_DOWNLOAD_OSQUEN",
                                            "QIM_DOWNLOAD_KELTRIM"};
    if (gm.HasDownLoadNewGameType >= 0 && gm.HasDownLoadNewGameType < 3) {
        ctx_.prefs.SetInt(kKeys[gm.HasDownLoadNewGameType], 1);
        ctx_.prefs.Flush();
    }
    PlaySound("getBigGem");
    GameEvent("DownLoadNewGame");
}

}  // namespace mr

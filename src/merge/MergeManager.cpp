#include "merge/MergeManager.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/GameManagerStatics.h"
#include "game/SoundManager.h"
#include "merge/MergeHooks.h"
#include "merge/MergeStatics.h"
#include "merge/board/BoardBoosts.h"
#include "merge/board/BoardDrops.h"
#include "merge/board/BoardIncome.h"
#include "services/SDKManager.h"

namespace mr {

namespace {

// Gems for coming back from a sibling game's store page, and how long the visit must have been.
constexpr int SIBLING_GAME_GEMS = 30;
constexpr double SIBLING_GAME_MIN_SECONDS = 6.0;
// Where each sibling game (GameManagerStatics::HasDownLoadNewGameType) is marked as downloaded.
constexpr const char* SIBLING_GAME_KEYS[] = {"QIM_DOWNLOAD_VARNOLY", "QIM_DOWNLOAD_OSQUEN",
                                             "QIM_DOWNLOAD_KELTRIM"};

}  // namespace

MergeManager::MergeManager(GameContext& ctx, std::unique_ptr<MergeBoardScreen> screen)
    : Node("MergeManager"),
      ctx_(ctx),
      screen_(std::move(screen)),
      board_(*screen_),
      units_(ctx, board_),
      balances_(ctx, board_, labels_),
      away_(ctx) {
    income_ = Add<BoardIncome>(ctx, board_, labels_, away_);
    drops_ = Add<BoardDrops>(ctx, board_, units_);
    boosts_ = Add<BoardBoosts>(ctx, board_, units_, *income_);
    ctx_.mergeManager = this;

    ctx_.mergeData.InitPlayerCoin();
    away_.Measure();

    // What the units announce, to the components that act on it.
    Listen(board_.onCoinsEarned, [this](int64_t coins) {
        earning_ = true;
        balances_.gainFrom = board_.paidAt;
        board_.paidAt.reset();
        balances_.UpdateCoin(coins);
        balances_.gainFrom.reset();
        earning_ = false;
    });
    Listen(board_.onMergeProduced, [this](int merged, int produced) {
        balances_.OnMergeProduced(merged, produced);
        RequestSave();
    });
    Listen(board_.onUnitsChanged, [this] {
        income_->UpdateIncome();
        RequestSave();
    });
    // Purchases and rewards; the units' own income ticks are written with the next save.
    Listen(balances_.onCoinChanged, [this](int64_t) {
        if (!earning_) RequestSave();
    });
    Listen(balances_.onGemChanged, [this](int) { RequestSave(); });
    // The level label is made from a localised word: it follows a language switch.
    Listen(ctx_.loc.onLanguageChanged, [this] { balances_.RefreshLevelLabel(); });

    Listen(ctx_.scene.onApplicationPause, [this](bool paused) {
        if (paused)
            OnLeaveForeground();
        else
            OnEnterForeground();
    });
    // A run may end in anything from a crash to a closed tab; the board is written as it begins.
    Listen(ctx_.process.Get<GameManagerStatics>().GameStateChanged, [this](GameState now, GameState) {
        if (now == GameState::Playing) SaveNow();
    });
    Listen(ctx_.scene.onSaveRequested, [this] { SaveNow(); });
    Listen(ctx_.scene.onApplicationQuit, [this] {
        // Quitting from the foreground saves like leaving it; after a pause it is already saved.
        if (inForeground_) OnLeaveForeground();
    });
}

MergeManager::~MergeManager() {
    if (ctx_.mergeManager == this) ctx_.mergeManager = nullptr;
}

void MergeManager::Start() {
    MergeDataManager& d = ctx_.mergeData;
    MergeStatics& statics = ctx_.process.Get<MergeStatics>();
    d.IS_AIR_DROP_EFFECT = false;
    screen_->SpawnPlaces();
    // A board restored only in part still plays (and saves) as usual; what could not be restored
    // was set aside.
    units_.LoadGame();
    // The first board of a process also drops a free box per whole minute away (the span is
    // bounded, so the count converts).
    if (!statics.DataInit) drops_->DropAFreeBox(static_cast<int>(std::trunc(away_.spanMinutes)));
    boosts_->existPlanes.clear();
    balances_.RefreshLevelLabel();
    balances_.RefreshBalanceLabels();
    income_->UpdateIncome();
    drops_->StartTimers();
    income_->CheckAndShowOfflineEarning();
    statics.DataInit = true;
    // What the run-time counters still owe carries on after a scene reload.
    if (d.DROP_4X_GIFTBOX > 0) drops_->StartDrop4XSequence();
    if (d.COIN_SPEED_UP > 0) boosts_->StartSpeedUpSequence();
    if (d.COIN_SPEED_UP_5X > 0) boosts_->StartSpeedUp5xSequence();
    if (d.DROP_BATTLE_GIFTBOX > 0) drops_->StartBattleDropSequence();
    if (d.PLANE_AUTO_MERGE > 0) boosts_->StartAutoMergeSequence();
    started_ = true;
}

void MergeManager::SaveNow() {
    units_.SaveGame();
    lastSaveAt_ = ctx_.engine.Time().realTime;
}

void MergeManager::RequestSave() {
    if (!started_ || saveDue_) return;
    // Never in the middle of the change: a purchase places its unit before it pays, and the
    // write must hold both. The timer runs after the frame's work, at the earliest.
    const double since = ctx_.engine.Time().realTime - lastSaveAt_;
    saveDue_ = true;
    DelayActoin(
        std::max(0.0, SAVE_EVERY_SECONDS - since),
        [this] {
            saveDue_ = false;
            SaveNow();
        },
        ClockKind::Real);
}

void MergeManager::OnLeaveForeground() {
    inForeground_ = false;
    SaveNow();
    ctx_.process.Get<MergeStatics>().ShowOfflineReward = false;
    away_.Leave();
}

void MergeManager::OnEnterForeground() {
    inForeground_ = true;
    ctx_.mergeData.InitPlayerCoin();
    balances_.RefreshBalanceLabels();
    away_.Measure();
    income_->CheckAndShowOfflineEarning();
    RewardSiblingGameReturn();
}

void MergeManager::RewardSiblingGameReturn() {
    auto& gm = ctx_.process.Get<GameManagerStatics>();
    if (!gm.IsDownLoadingNewGame) return;
    gm.IsDownLoadingNewGame = false;
    if (away_.GetTimeToLastSpin() * 60.0 <= SIBLING_GAME_MIN_SECONDS) return;
    balances_.UpdateGem(SIBLING_GAME_GEMS);
    if (gm.HasDownLoadNewGameType >= 0 &&
        gm.HasDownLoadNewGameType < static_cast<int>(std::size(SIBLING_GAME_KEYS))) {
        ctx_.prefs.SetInt(SIBLING_GAME_KEYS[gm.HasDownLoadNewGameType], 1);
        ctx_.prefs.Flush();
    }
    ctx_.Sound().PlaySound("getBigGem");
    ctx_.Sdk().GameEvent("DownLoadNewGame");
}

}  // namespace mr

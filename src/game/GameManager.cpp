#include "game/GameManager.h"

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameServices.h"
#include "game/SoundManager.h"

namespace mr {

namespace {
const Vec3 PLAYER_START{2, 0.6f, -2};
const Vec3 OPPONENT_START{3, 0.6f, -3};
}  // namespace

GameManager::GameManager(GameContext& ctx, std::vector<PlayerCharacter> characters,
                         std::function<std::unique_ptr<Node>()> blackFadeTemplate)
    : Node("GameManager"), ctx_(ctx), daily_(ctx), haptics_(ctx), playerCharacters_(std::move(characters)) {
    ctx_.gameManager = this;
    ctx_.runState = &run_;
    ctx_.runControl = this;
    ctx_.screenSlots = &screens_;
    ctx_.screenHost = this;
    ctx_.engine.vSync = false;
    ApplyBatterySave();
    ctx_.SdkForGame().InitSDK();
    if (blackFadeTemplate && !ctx_.engine.FindByName("BlackFade")) {
        if (auto fade = blackFadeTemplate()) {
            fade->name = "BlackFade";
            ctx_.engine.Root().Adopt(std::move(fade));
        }
    }
    OnActiveChanged(true);
}

GameManager::~GameManager() {
    if (ctx_.gameManager == this) ctx_.gameManager = nullptr;
    if (ctx_.runState == &run_) ctx_.runState = nullptr;
    if (ctx_.runControl == this) ctx_.runControl = nullptr;
    if (ctx_.screenSlots == &screens_) ctx_.screenSlots = nullptr;
    if (ctx_.screenHost == this) ctx_.screenHost = nullptr;
}

void GameManager::OnActiveChanged(bool active) {
    if (!active) {
        diedConnection_.Disconnect();
    } else if (!diedConnection_.Connected()) {
        diedConnection_ =
            ctx_.process.Get<RunnerEvents>().PlayerDied.Connect([this](IRunner* who) { GameOver(who); });
    }
}

// ---------------------------------------------------------------------------------------------
// Start

void GameManager::CheckScreens() const {
    std::string missing;
    const auto need = [&missing](const void* slot, const char* name) {
        if (!slot) missing += std::string(missing.empty() ? "" : ", ") + name;
    };
    need(screens_.startPanel, "StartPanel");
    need(screens_.gamePanel, "GamePanel");
    need(screens_.endPanel, "EndPanel");
    need(screens_.pausePanel, "PausePanel");
    need(screens_.settingPanel, "SettingPanel");
    need(screens_.mergePanel, "MergePanel");
    need(screens_.ground, "GroundManager");
    if (!missing.empty()) WiringFault("the scene started without " + missing, &ctx_.log);
}

void GameManager::Start() {
    // Every screen registers while the scene is built, so by the first frame a gap is a wiring
    // fault: say so now rather than when a run first needs that screen.
    CheckScreens();
    InitGame();
    // InitGame has already shown the merge screen, so the refilled counts are also written to its
    // labels.
    if (CheckDailyGift()) {
        const int endless = LevelDataManager::ENDLESS_MAX_PLAY_NUM;
        const int battle = LevelDataManager::BATTLE_MAX_PLAY_NUM;
        ctx_.levelData.SetTodayEndlessPlayNum(endless);
        ctx_.levelData.SetTodayBattlePlayNum(battle);
        MergeScreen().SetPlayNumLabels(std::to_string(endless) + "/" + std::to_string(endless),
                                       std::to_string(battle) + "/" + std::to_string(battle));
    }
    if (GameCount() == 0 && ctx_.mergeData.UnlockPlaneLevel() >= MergeDataManager::GEM_PLANE_NEED)
        RegisterNotificationsByTime();
}

void GameManager::InitGame() {
    LoadData();
    InitPlayer();
    Ground().InitWorldGround();
    run_.gameState = GameState::Prepare;  // the initial value again: no event
    MergeScreen().Show();
    if (IBlackFade* fade = BlackFade()) fade->Fade();
}

// Looked up by name on each call. The result can be null, so callers test it before use.
IBlackFade* GameManager::BlackFade() const {
    return As<IBlackFade>(ctx_.engine.FindByName("BlackFade"));
}

void GameManager::StopMusic() {
    ctx_.Sound().StopMusic();
}

// ---------------------------------------------------------------------------------------------
// Run control

void GameManager::SetGameState(GameState s) {
    if (s == run_.gameState) return;
    const GameState old = run_.gameState;
    run_.gameState = s;
    Statics().GameStateChanged.Invoke(s, old);
}

void GameManager::StartGame() {
    // 53 bits: a seed a browser's numbers hold exactly, so a page can send it.
    ctx_.runRandom.Seed(ctx_.runStarting ? ctx_.runStarting() : ctx_.random.NextU64() >> 11);
    if (IBlackFade* fade = BlackFade()) fade->ShowLoading();
    InitPlayer();
    Ground().InitWorldGround();
    MergeScreen().Hide();
    run_.gameCoin = 0;
    run_.gameGem = 0;
    run_.hasRevive = false;
    run_.isReviveShow = false;
    run_.levelSuccess = false;
    run_.levelCameraStop = false;
    run_.endCause = {};
    if (IBlackFade* fade = BlackFade()) fade->Fade();
    // The HUD resets the helper count when it shows; done here as well so the count is right
    // whatever the HUD does.
    Statics().HelperCount = 0;
    Hud().Show();
    if (run_.currentGameMode == GameMode::Battle) {
        Statics().IsConnectOtherPlayer = true;
        Hud().StartConnect();
    } else {
        // The run is on at once, but its runner waits until the player can see the field.
        GameStartPlay();
        run_.runnersHeld = true;
        readyLeft_ = readyBeat_;
        UpdateReadyHold(0);
    }
}

void GameManager::Update(float dt) {
    UpdateReadyHold(dt);
}

void GameManager::UpdateReadyHold(float dt) {
    if (!run_.runnersHeld) return;
    if (IBlackFade* fade = BlackFade(); fade && fade->Covering()) return;
    readyLeft_ -= dt;
    if (readyLeft_ <= 1e-6) run_.runnersHeld = false;
}

void GameManager::GameStartPlay() {
    run_.runnersHeld = false;
    SetGameState(GameState::Playing);
    Statics().IsConnectOtherPlayer = false;
}

void GameManager::GameSuccess(bool success) {
    // A run ends once: a crossing after the end (or a second crossing) changes nothing.
    if (run_.levelSuccess || run_.gameState == GameState::GameOver) {
        ctx_.log.Info("GameManager: finish-line crossing after the run ended ignored");
        return;
    }
    run_.levelSuccess = true;
    run_.endCause = {};
    run_.endCause.kind = RunEndCause::Kind::Finish;
    run_.endCause.rival = !success;
    run_.endCause.followers = static_cast<int>(success ? run_.followers.size() : run_.otherfollowers.size());
    ctx_.levelData.SetGameLevel(ctx_.levelData.GameLevel() + 1);
    Statics().GameCount += 1;
    StopMusic();
    DelayActoin(SUCCESS_END_DELAY, [this, success] {
        SetGameState(GameState::GameOver);
        Hud().Hide();
        EndScreen().Show(success);
    });
}

void GameManager::GameOver(IRunner* who) {
    // Both sides dying, or a death after a crossing, must not end the run a second time.
    if (run_.gameState == GameState::GameOver || run_.levelSuccess) {
        ctx_.log.Info("GameManager: second end of the run ignored");
        return;
    }
    // A revive offer that runs out ends the run on the player's death it was offered for.
    if (!who) who = run_.mPlayerController;
    run_.endCause = who ? who->DeathReason() : RunEndCause{};
    run_.endCause.rival = who && who->isAI;
    Statics().GameCount += 1;
    SetGameState(GameState::GameOver);
    StopMusic();
    DelayActoin(GAME_OVER_END_DELAY, [this] { ShowGameOver(); });
}

void GameManager::ShowGameOver() {
    Hud().Hide();
    bool success = false;
    switch (run_.currentGameMode) {
        case GameMode::Endless:
            success = true;
            break;
        case GameMode::Battle:
            success =
                run_.otherPlayerController ? run_.otherPlayerController->isDie : run_.otherPlayerLeftDead;
            break;
        case GameMode::Level:
            success = false;
            break;
    }
    EndScreen().Show(success);
}

void GameManager::GameRevive() {
    // Offered once a run, whether or not the offer can show now.
    run_.isReviveShow = true;
    run_.hasRevive = true;
    if (run_.gameState != GameState::Playing) return;
    // Until the revive offer is built, a death while Playing simply ends the run.
    if (IScreen* revive = screens_.revivePanel.Get()) revive->Show();
}

void GameManager::ReviveOK() {
    if (run_.mPlayerController)
        run_.mPlayerController->PayerRevive();
    else
        ctx_.log.Warn("GameManager: revive granted with no player runner");
    run_.isReviveShow = false;
}

void GameManager::ReviveCancel() {
    if (run_.mPlayerController)
        run_.mPlayerController->PayerDie();
    else
        GameOver();  // nobody left to die: the run still has to end
    run_.isReviveShow = false;
}

// The save request goes out first, and the reload is asked for only after the delay, with the
// loading cover up in the meantime.
void GameManager::RestartGame() {
    ctx_.scene.onSaveRequested.Invoke();
    CRRestart(RESTART_DELAY);
    if (IBlackFade* fade = BlackFade()) fade->ShowLoading();
}

void GameManager::CRRestart(double delay) {
    DelayActoin(delay, [this] {
        if (ctx_.requestReload) ctx_.requestReload();
    });
}

void GameManager::Collect(RunPickup what, int count) {
    switch (what) {
        case RunPickup::Coin:
            run_.gameCoin += count;
            break;
        case RunPickup::Gem:
            run_.gameGem += count;
            break;
    }
}

// ---------------------------------------------------------------------------------------------
// Runners

std::string GameManager::ChosenCharacterId() {
    // Stored on a first start too, so every later reader finds the chosen character.
    if (ctx_.prefs.GetString(CURRENT_CHARACTER_KEY).empty()) SetCurrentCharacterIndex("001");
    return CurrentCharacterIndex();
}

// Takes the pointer by reference and nulls it, so a repeated call does nothing and the manager's
// field does not dangle.
void GameManager::DestroyRunner(IRunner*& runner) {
    if (runner) runner->Destroy();
    runner = nullptr;
}

IRunner* GameManager::SpawnRunner(const std::string& id, const Vec3& pos) {
    auto it = runnerTemplates_.find(id);
    if (it == runnerTemplates_.end() || !it->second) {
        // A stored id the build does not know (an edited save): run with the first character
        // rather than without a runner.
        ctx_.log.Warn("GameManager: no runner for character \"" + id + "\"");
        it = runnerTemplates_.find("001");
        if (it == runnerTemplates_.end() || !it->second) return nullptr;
    }
    std::unique_ptr<IRunner> made = it->second();
    if (!made) return nullptr;
    IRunner* runner = made.get();
    // Through the context: the runner may outlive this game manager in a scene's teardown.
    runner->onLeave = [&ctx = ctx_](const IRunner& r) {
        if (ctx.gameManager) ctx.gameManager->ForgetRunner(r);
    };
    ctx_.engine.Root().Adopt(std::move(made));
    runner->SetWorldPosition(pos);
    return runner;
}

void GameManager::ForgetRunner(const IRunner& runner) {
    if (run_.mPlayerController == &runner) run_.mPlayerController = nullptr;
    if (run_.otherPlayerController == &runner) {
        run_.otherPlayerController = nullptr;
        run_.otherPlayerLeftDead = runner.isDie;
    }
    for (auto* chain : {&run_.followers, &run_.otherfollowers})
        std::erase_if(*chain, [&runner](const IRunner* f) { return f == &runner; });
}

void GameManager::InitPlayer() {
    DestroyRunner(run_.mPlayerController);
    DestroyRunner(run_.otherPlayerController);
    run_.followers.clear();
    const std::string id = ChosenCharacterId();
    for (const auto& c : playerCharacters_)
        if (c.id == id) {
            run_.currentTheme = c.worldTheme;
            break;
        }
    run_.mPlayerController = SpawnRunner(id, PLAYER_START);
    if (run_.mPlayerController) run_.mPlayerController->SetPlayerAI(false);
}

void GameManager::AddPlayer(const Vec3& pos) {
    DestroyRunner(run_.mPlayerController);
    run_.followers.clear();
    run_.mPlayerController = SpawnRunner(ChosenCharacterId(), pos);
    if (!run_.mPlayerController) return;
    run_.mPlayerController->SetPlayerAI(false);
    IRunner* runner = run_.mPlayerController;
    // Owned by the runner, so it dies with it if it goes first.
    runner->DelayActoin(REVIVE_COUNT_DOWN_DELAY, [runner] { runner->StartCountDownTime(); });
}

void GameManager::AddPlayAI() {
    run_.otherfollowers.clear();
    run_.otherPlayerLeftDead = false;
    run_.otherPlayerController = SpawnRunner(run_.CurrentAICharacterIndex, OPPONENT_START);
    if (run_.otherPlayerController) run_.otherPlayerController->SetPlayerAI(true);
}

void GameManager::ConnectOtherPlayer() {
    if (run_.currentGameMode != GameMode::Battle) return;
    if (run_.mPlayerController) run_.mPlayerController->SetPlayerMark();
    AddPlayAI();
}

void GameManager::AddPlayFollower(const std::string& helperIndex, bool isAI) {
    IRunner* lead = isAI ? run_.otherPlayerController : run_.mPlayerController;
    auto& chain = isAI ? run_.otherfollowers : run_.followers;
    if (!lead) {
        ctx_.log.Info("GameManager: helper picked up with no lead runner");
        return;
    }
    IRunner* parent = chain.empty() ? lead : chain.back();
    IRunner* follower = SpawnRunner(helperIndex, parent->FollowChildSpwanPos());
    if (!follower) return;
    follower->isFollower = true;
    follower->tag = "FollowPlayer";
    follower->movingTime = lead->movingTime;
    follower->followParent = parent;
    parent->followChild = follower;
    if (isAI) follower->SetPlayerAI(true);
    chain.push_back(follower);
    follower->AddFollowerEffect();
}

void GameManager::FollowerTakesLead(bool isAI) {
    auto& chain = isAI ? run_.otherfollowers : run_.followers;
    if (chain.empty()) return;
    (isAI ? run_.otherPlayerController : run_.mPlayerController) = chain.front();
    chain.erase(chain.begin());
}

}  // namespace mr

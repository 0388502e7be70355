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
    : Node("GameManager"), playerCharacters(std::move(characters)), ctx_(ctx), daily_(ctx), haptics_(ctx) {
    ctx_.gameManager = this;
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
    need(startPanel, "StartPanel");
    need(gamePanel, "GamePanel");
    need(endPanel, "EndPanel");
    need(pausePanel, "PausePanel");
    need(settingPanel, "SettingPanel");
    need(mergePanel, "MergePanel");
    need(ground, "GroundManager");
    if (!missing.empty()) WiringFault("the scene started without " + missing, &ctx_.log);
}

void GameManager::Start() {
    // Every screen registers while the scene is built, so by the first frame a gap is a wiring
    // fault: say so now rather than when a run first needs that screen.
    CheckScreens();
    InitGame();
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
    gameState_ = GameState::Prepare;  // the initial value again: no event
    MergeScreen().Show();
    if (IBlackFade* fade = BlackFade()) fade->Fade();
}

IBlackFade* GameManager::BlackFade() const {
    return As<IBlackFade>(ctx_.engine.FindByName("BlackFade"));
}

void GameManager::StopMusic() {
    ctx_.Sound().StopMusic();
}

// ---------------------------------------------------------------------------------------------
// Run control

void GameManager::SetGameState(GameState s) {
    if (s == gameState_) return;
    const GameState old = gameState_;
    gameState_ = s;
    Statics().GameStateChanged.Invoke(s, old);
}

void GameManager::StartGame() {
    // 53 bits: a seed a browser's numbers hold exactly, so a page can send it.
    ctx_.runRandom.Seed(ctx_.runStarting ? ctx_.runStarting() : ctx_.random.NextU64() >> 11);
    if (IBlackFade* fade = BlackFade()) fade->ShowLoading();
    InitPlayer();
    Ground().InitWorldGround();
    MergeScreen().Hide();
    gameCoin = 0;
    gameGem = 0;
    hasRevive = false;
    isReviveShow = false;
    levelSuccess = false;
    levelCameraStop = false;
    endCause = {};
    if (IBlackFade* fade = BlackFade()) fade->Fade();
    // The HUD resets the helper count when it shows; done here as well so the count is right
    // whatever the HUD does.
    Statics().HelperCount = 0;
    Hud().Show();
    if (currentGameMode == GameMode::Battle) {
        Statics().IsConnectOtherPlayer = true;
        Hud().StartConnect();
    } else {
        // The run is on at once, but its runner waits until the player can see the field.
        GameStartPlay();
        runnersHeld_ = true;
        readyLeft_ = readyBeat;
        UpdateReadyHold(0);
    }
}

void GameManager::Update(float dt) {
    UpdateReadyHold(dt);
}

void GameManager::UpdateReadyHold(float dt) {
    if (!runnersHeld_) return;
    if (IBlackFade* fade = BlackFade(); fade && fade->Covering()) return;
    readyLeft_ -= dt;
    if (readyLeft_ <= 1e-6) runnersHeld_ = false;
}

void GameManager::GameStartPlay() {
    runnersHeld_ = false;
    SetGameState(GameState::Playing);
    Statics().IsConnectOtherPlayer = false;
}

void GameManager::GameSuccess(bool success) {
    // A run ends once: a crossing after the end (or a second crossing) changes nothing.
    if (levelSuccess || gameState_ == GameState::GameOver) {
        ctx_.log.Info("GameManager: finish-line crossing after the run ended ignored");
        return;
    }
    levelSuccess = true;
    endCause = {};
    endCause.kind = RunEndCause::Kind::Finish;
    endCause.rival = !success;
    endCause.followers = static_cast<int>(success ? followers.size() : otherfollowers.size());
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
    if (gameState_ == GameState::GameOver || levelSuccess) {
        ctx_.log.Info("GameManager: second end of the run ignored");
        return;
    }
    // A revive offer that runs out ends the run on the player's death it was offered for.
    if (!who) who = mPlayerController;
    endCause = who ? who->DeathReason() : RunEndCause{};
    endCause.rival = who && who->isAI;
    Statics().GameCount += 1;
    SetGameState(GameState::GameOver);
    StopMusic();
    DelayActoin(GAME_OVER_END_DELAY, [this] { ShowGameOver(); });
}

void GameManager::ShowGameOver() {
    Hud().Hide();
    bool success = false;
    switch (currentGameMode) {
        case GameMode::Endless:
            success = true;
            break;
        case GameMode::Battle:
            success = otherPlayerController ? otherPlayerController->isDie : otherPlayerLeftDead_;
            break;
        case GameMode::Level:
            success = false;
            break;
    }
    EndScreen().Show(success);
}

void GameManager::GameRevive() {
    if (gameState_ != GameState::Playing) return;
    // Until the revive offer is built, a death while Playing simply ends the run.
    if (IScreen* revive = revivePanel.Get()) revive->Show();
}

void GameManager::ReviveOK() {
    if (mPlayerController)
        mPlayerController->PayerRevive();
    else
        ctx_.log.Warn("GameManager: revive granted with no player runner");
    isReviveShow = false;
}

void GameManager::ReviveCancel() {
    if (mPlayerController)
        mPlayerController->PayerDie();
    else
        GameOver();  // nobody left to die: the run still has to end
    isReviveShow = false;
}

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

// ---------------------------------------------------------------------------------------------
// Runners

std::string GameManager::ChosenCharacterId() {
    // Stored on a first start too, so every later reader finds the chosen character.
    if (ctx_.prefs.GetString(CURRENT_CHARACTER_KEY).empty()) SetCurrentCharacterIndex("001");
    return CurrentCharacterIndex();
}

void GameManager::DestroyRunner(IRunner*& runner) {
    if (runner) runner->Destroy();
    runner = nullptr;
}

IRunner* GameManager::SpawnRunner(const std::string& id, const Vec3& pos) {
    auto it = runnerTemplates.find(id);
    if (it == runnerTemplates.end() || !it->second) {
        // A stored id the build does not know (an edited save): run with the first character
        // rather than without a runner.
        ctx_.log.Warn("GameManager: no runner for character \"" + id + "\"");
        it = runnerTemplates.find("001");
        if (it == runnerTemplates.end() || !it->second) return nullptr;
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
    if (mPlayerController == &runner) mPlayerController = nullptr;
    if (otherPlayerController == &runner) {
        otherPlayerController = nullptr;
        otherPlayerLeftDead_ = runner.isDie;
    }
    for (auto* chain : {&followers, &otherfollowers})
        std::erase_if(*chain, [&runner](const IRunner* f) { return f == &runner; });
}

void GameManager::InitPlayer() {
    DestroyRunner(mPlayerController);
    DestroyRunner(otherPlayerController);
    followers.clear();
    const std::string id = ChosenCharacterId();
    for (const auto& c : playerCharacters)
        if (c.id == id) {
            currentTheme = c.worldTheme;
            break;
        }
    mPlayerController = SpawnRunner(id, PLAYER_START);
    if (mPlayerController) mPlayerController->SetPlayerAI(false);
}

void GameManager::AddPlayer(const Vec3& pos) {
    DestroyRunner(mPlayerController);
    followers.clear();
    mPlayerController = SpawnRunner(ChosenCharacterId(), pos);
    if (!mPlayerController) return;
    mPlayerController->SetPlayerAI(false);
    IRunner* runner = mPlayerController;
    // Owned by the runner, so it dies with it if it goes first.
    runner->DelayActoin(REVIVE_COUNT_DOWN_DELAY, [runner] { runner->StartCountDownTime(); });
}

void GameManager::AddPlayAI() {
    otherfollowers.clear();
    otherPlayerLeftDead_ = false;
    otherPlayerController = SpawnRunner(CurrentAICharacterIndex, OPPONENT_START);
    if (otherPlayerController) otherPlayerController->SetPlayerAI(true);
}

void GameManager::ConnectOtherPlayer() {
    if (currentGameMode != GameMode::Battle) return;
    if (mPlayerController) mPlayerController->SetPlayerMark();
    AddPlayAI();
}

void GameManager::AddPlayFollower(const std::string& helperIndex, bool isAI) {
    IRunner* lead = isAI ? otherPlayerController : mPlayerController;
    auto& chain = isAI ? otherfollowers : followers;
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

}  // namespace mr

#include "game/GameManager.h"

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "services/SDKManager.h"

namespace mr {

namespace {
const Vec3 kPlayerStart{2, 0.6f, -2};
const Vec3 kOpponentStart{3, 0.6f, -3};
}  // namespace

GameManager::GameManager(GameContext& ctx, std::vector<PlayerCharacter> characters,
                         std::function<std::unique_ptr<Node>()> blackFadeTemplate)
    : Node("GameManager"), playerCharacters(std::move(characters)), ctx_(ctx), daily_(ctx), haptics_(ctx) {
    ctx_.gameManager = this;
    ctx_.engine.targetFrameRate = 60;
    ctx_.engine.vSync = false;
    if (ctx_.sdk) ctx_.sdk->InitSDK();
    if (blackFadeTemplate && !ctx_.engine.FindByName("BlackFade")) {
        if (auto fade = blackFadeTemplate()) {
            fade->name = "BlackFade";
            ctx_.engine.Root().Adopt(std::move(fade));
        }
    }
    Subscribe();
}

GameManager::~GameManager() {
    Unsubscribe();
    if (ctx_.gameManager == this) ctx_.gameManager = nullptr;
}

void GameManager::OnDestroy() {
    Unsubscribe();
}

void GameManager::OnActiveChanged(bool active) {
    if (active)
        Subscribe();
    else
        Unsubscribe();
}

void GameManager::Subscribe() {
    if (diedConnection_.Connected()) return;
    auto& runners = ctx_.process.Get<RunnerEvents>();
    diedConnection_ = runners.PlayerDied.Connect([this](IRunner*) { GameOver(); });
}

void GameManager::Unsubscribe() {
    diedConnection_.Disconnect();
}

// ---------------------------------------------------------------------------------------------
// Start

void GameManager::Start() {
    InitGame();
    if (CheckDailyGift()) {
        constexpr int kEndless = LevelDataManager::ENDLESS_MAX_PLAY_NUM;
        constexpr int kBattle = LevelDataManager::BATTLE_MAX_PLAY_NUM;
        ctx_.levelData.SetTodayEndlessPlayNum(kEndless);
        ctx_.levelData.SetTodayBattlePlayNum(kBattle);
        if (mergePanel)
            mergePanel->SetPlayNumLabels(std::to_string(kEndless) + "/" + std::to_string(kEndless),
                                         std::to_string(kBattle) + "/" + std::to_string(kBattle));
    }
    if (GameCount() == 0 && ctx_.mergeData.UnlockPlaneLevel() >= MergeDataManager::GEM_PLANE_NEED)
        RegisterNotificationsByTime();
}

void GameManager::InitGame() {
    LoadData();
    InitPlayer();
    if (ground) ground->InitWorldGround();
    gameState_ = GameState::Prepare;  // the initial value again: no event
    if (mergePanel) mergePanel->Show();
    if (IBlackFade* fade = BlackFade()) fade->Fade();
}

IBlackFade* GameManager::BlackFade() const {
    return dynamic_cast<IBlackFade*>(ctx_.engine.FindByName("BlackFade"));
}

void GameManager::StopMusic() {
    if (ctx_.soundManager) ctx_.soundManager->StopMusic();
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
    if (IBlackFade* fade = BlackFade()) fade->ShowLoading();
    InitPlayer();
    if (ground) ground->InitWorldGround();
    if (mergePanel) mergePanel->Hide();
    gameCoin = 0;
    gameGem = 0;
    hasRevive = false;
    isReviveShow = false;
    levelSuccess = false;
    levelCameraStop = false;
    if (IBlackFade* fade = BlackFade()) fade->Fade();
    // The HUD resets the helper count when it shows; done here as well so a run without a HUD
    // starts from zero too.
    Statics().HelperCount = 0;
    if (gamePanel) gamePanel->Show();
    if (currentGameMode == GameMode::Battle) {
        Statics().IsConnectOtherPlayer = true;
        if (gamePanel) gamePanel->StartConnect();
    } else {
        GameStartPlay();
    }
}

void GameManager::GameStartPlay() {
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
    ctx_.levelData.SetGameLevel(ctx_.levelData.GameLevel() + 1);
    Statics().GameCount += 1;
    StopMusic();
    DelayActoin(kSuccessEndDelay, [this, success] {
        SetGameState(GameState::GameOver);
        if (gamePanel) gamePanel->Hide();
        if (endPanel) endPanel->Show(success);
    });
}

void GameManager::GameOver() {
    // Both sides dying, or a death after a crossing, must not end the run a second time.
    if (gameState_ == GameState::GameOver || levelSuccess) {
        ctx_.log.Info("GameManager: second end of the run ignored");
        return;
    }
    Statics().GameCount += 1;
    SetGameState(GameState::GameOver);
    StopMusic();
    DelayActoin(kGameOverEndDelay, [this] { ShowGameOver(); });
}

void GameManager::ShowGameOver() {
    if (gamePanel) gamePanel->Hide();
    bool success = false;
    switch (currentGameMode) {
        case GameMode::Endless:
            success = true;
            break;
        case GameMode::Battle:
            success = otherPlayerController && otherPlayerController->isDie;
            break;
        case GameMode::Level:
            success = false;
            break;
    }
    if (endPanel) endPanel->Show(success);
}

void GameManager::GameRevive() {
    if (gameState_ != GameState::Playing) return;
    if (revivePanel) revivePanel->Show();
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
    if (ctx_.mergeManager) ctx_.mergeManager->Units().SaveGame();
    CRRestart(kRestartDelay);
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
    ctx_.engine.Root().Adopt(std::move(made));
    runner->SetWorldPosition(pos);
    return runner;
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
    mPlayerController = SpawnRunner(id, kPlayerStart);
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
    runner->DelayActoin(kReviveCountDownDelay, [runner] { runner->StartCountDownTime(); });
}

void GameManager::AddPlayAI() {
    otherfollowers.clear();
    otherPlayerController = SpawnRunner(CurrentAICharacterIndex, kOpponentStart);
    if (otherPlayerController) otherPlayerController->SetPlayerAI(true);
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

// ---------------------------------------------------------------------------------------------
// Services and stored values

void GameManager::HandheldVibrate(int light) {
    haptics_.Vibrate(light);
}

std::string GameManager::CurrentCharacterIndex() const {
    return ctx_.prefs.GetString(CURRENT_CHARACTER_KEY, "001");
}

void GameManager::SetCurrentCharacterIndex(const std::string& id) {
    ctx_.prefs.SetString(CURRENT_CHARACTER_KEY, id);
    ctx_.prefs.Flush();
}

int GameManager::Vibration() const {
    return ctx_.prefs.GetInt(QIM_VIBRATION_KEY, 0);
}

void GameManager::SetVibration(int v) {
    ctx_.prefs.SetInt(QIM_VIBRATION_KEY, v);
    ctx_.prefs.Flush();
}

int GameManager::BatterySave() const {
    return ctx_.prefs.GetInt(BATTERY_SAVE_KEY, 0);
}

void GameManager::SetBatterySave(int v) {
    ctx_.prefs.SetInt(BATTERY_SAVE_KEY, v);
    ctx_.prefs.Flush();
}

bool GameManager::HasDownLoadVarnoly() const {
    return ctx_.prefs.GetInt(DOWNLOAD_VARNOLY, 0) > 0;
}
void GameManager::SetHasDownLoadVarnoly(int v) {
    ctx_.prefs.SetInt(DOWNLOAD_VARNOLY, v);
    ctx_.prefs.Flush();
}
bool GameManager::HasDownLoadKeltrim() const {
    return ctx_.prefs.GetInt(DOWNLOAD_KELTRIM, 0) > 0;
}
void GameManager::SetHasDownLoadKeltrim(int v) {
    ctx_.prefs.SetInt(DOWNLOAD_KELTRIM, v);
    ctx_.prefs.Flush();
}
bool GameManager::HasDownLoadOsquen() const {
    return ctx_.prefs.GetInt(DOWNLOAD_OSQUEN, 0) > 0;
}
void GameManager::SetHasDownLoadOsquen(int v) {
    ctx_.prefs.SetInt(DOWNLOAD_OSQUEN, v);
    ctx_.prefs.Flush();
}

// ---------------------------------------------------------------------------------------------
// Characters and themes

void GameManager::LoadData() {
    characterData.Clear();
    runnerTemplates.clear();
    characterAdsData.Clear();
    themeData.Clear();
    for (const auto& c : playerCharacters) {
        runnerTemplates[c.id] = c.runnerTemplate;
        characterData.Set(c.id, c.unlocked ? "True" : "False", &ctx_.log);
        characterAdsData.Set(c.id, "0", &ctx_.log);
    }
    const std::string chars = ctx_.prefs.GetString(CHARACTER_DATA_KEY);
    if (!chars.empty()) characterData.Override(chars, ctx_.log, CHARACTER_DATA_KEY, IsBoolText);
    const std::string ads = ctx_.prefs.GetString(CHARACTER_ADS_KEY);
    if (!ads.empty()) characterAdsData.Override(ads, ctx_.log, CHARACTER_ADS_KEY, IsCountText);
    for (int i = 0; i < kWorldThemeCount; ++i) {
        const auto t = static_cast<E_WorldTheme>(i);
        themeData.Set(WorldThemeName(t), t == E_WorldTheme::Japan ? "True" : "False");
    }
    const std::string themes = ctx_.prefs.GetString(THEME_DATA_KEY);
    if (!themes.empty()) themeData.Override(themes, ctx_.log, THEME_DATA_KEY, IsBoolText);
    SaveCharacterData();
}

void GameManager::SaveCharacterData() {
    ctx_.prefs.SetString(CHARACTER_DATA_KEY, characterData.ToText());
    ctx_.prefs.SetString(CHARACTER_ADS_KEY, characterAdsData.ToText());
    ctx_.prefs.SetString(THEME_DATA_KEY, themeData.ToText());
    ctx_.prefs.Flush();
}

void GameManager::UnLockCharacterById(const std::string& id) {
    if (characterData.Set(id, "True", &ctx_.log)) SaveCharacterData();
}

bool GameManager::IsUnLockById(const std::string& id) const {
    return characterData.Get(id) == "True";
}

int GameManager::GetUnlockCharacterNum() const {
    int n = 0;
    for (const auto& [id, v] : characterData.Entries()) n += v == "True";
    return n;
}

void GameManager::AddCharacterAdsNumById(const std::string& id) {
    const int n = GetCharacterAdsNumById(id);
    // Saturates rather than wrapping into a count the stored table would refuse.
    if (characterAdsData.Set(id, std::to_string(n < 2147483647 ? n + 1 : n), &ctx_.log)) SaveCharacterData();
}

int GameManager::GetCharacterAdsNumById(const std::string& id) const {
    const auto v = characterAdsData.Get(id);
    if (!v) return 0;
    const auto n = ParseInt64(*v);
    return n && *n >= 0 && *n <= 2147483647ll ? static_cast<int>(*n) : 0;
}

E_WorldTheme GameManager::GetWorldThemeByCharID(const std::string& charID) const {
    for (const auto& c : playerCharacters)
        if (c.id == charID) return c.worldTheme;
    return E_WorldTheme::Japan;
}

bool GameManager::IsThemeUnLockById(const std::string& id) {
    if (themeData.Get(id) == "True") return true;
    int unlocked = 0;
    for (const auto& c : playerCharacters)
        if (id == WorldThemeName(c.worldTheme) && IsUnLockById(c.id)) ++unlocked;
    if (unlocked < 2) return false;
    UnLockThemeById(id);
    return true;
}

void GameManager::UnLockThemeById(const std::string& id) {
    if (themeData.Set(id, "True", &ctx_.log)) SaveCharacterData();
}

}  // namespace mr

#include <cmath>

#include "app/GameApp.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeDialogsPanel.h"
#include "merge/MergeManager.h"
#include "merge/MergeScreenControls.h"
#include "runner/CameraController.h"
#include "runner/EndPanel.h"
#include "runner/FieldView.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/PausePanel.h"
#include "runner/PlayerController.h"
#include "runner/RunDump.h"
#include "screens/SettingPanel.h"
#include "screens/StartPanel.h"
#include "screens/TutorialManager.h"
#include "services/BlackFade.h"
#include "services/SDKManager.h"
#include "ui/UiRoot.h"

namespace mr {

void BuildGameScene(GameContext& ctx) {
    Node& root = ctx.engine.Root();
    // The language first: every label reads its text when it is made.
    SettingPanel::RestoreLanguage(ctx);
    auto* uiRoot = root.Add<ui::UiRoot>(ctx);
    uiRoot->playSound = [&ctx](const std::string& sound) {
        if (ctx.soundManager) ctx.soundManager->PlaySound(sound);
    };
    root.Add<SoundManager>(ctx);
    root.Add<ScoreManager>(ctx);
    root.Add<CoinManager>(ctx);
    // The facade first: the game manager sets it up when it is created.
    root.Add<SDKManager>(ctx);
    root.Add<GameManager>(ctx,
                          DefaultPlayerCharacters([&ctx](const std::string& id) -> std::unique_ptr<IRunner> {
                              return std::make_unique<PlayerController>(ctx, id);
                          }),
                          [&ctx]() -> std::unique_ptr<Node> { return std::make_unique<BlackFade>(ctx); });
    root.Add<TutorialManager>(ctx);
    // The run: its field (drawn behind every screen), its camera and its screens.
    root.Add<GroundManager>(ctx);
    root.Add<CameraController>(ctx);
    uiRoot->Add<FieldView>(ctx);
    uiRoot->Add<GamePanel>(ctx);
    uiRoot->Add<PausePanel>(ctx);
    uiRoot->Add<EndPanel>(ctx);
    MergeManager* board = BuildMergeBoard(ctx);
    if (board->mergePanel) MergeDialogsPanel::Attach(ctx, *board->mergePanel);
    if (board->mergePanel) MergeScreenControls::Attach(ctx, *board->mergePanel);
    uiRoot->Add<StartPanel>(ctx);
    uiRoot->Add<SettingPanel>(ctx);
}

void DumpGameScene(GameContext& ctx, nlohmann::json& out) {
    if (MergeDataManager* md = ctx.mergeData) {
        out["coins"] = md->PlayerCoin();
        out["gems"] = md->PlayerGem();
        out["exp"] = md->PlayerEXP();
        out["playerLevel"] = md->PlayerLevel();
        out["unlockLevel"] = md->UnlockPlaneLevel();
        out["numPlaces"] = md->NumOfPlaces();
        const int buyLevel = md->GetTheCurrentBuyPlaneLevel();
        out["buyLevel"] = buyLevel;
        out["buyPrice"] = md->GetPriceCoin(buyLevel - 1);
    }
    if (LevelDataManager* ld = ctx.levelData) out["gameLevel"] = ld->GameLevel();
    if (GameManager* gm = ctx.gameManager) {
        out["state"] = GameStateName(gm->GetGameState());
        out["mode"] = GameModeName(gm->currentGameMode);
    }
    // The last rewarded video: the code asked for and how it ended (null before the first result).
    if (ctx.sdk) {
        const auto& ads = ctx.process.Get<SdkStatics>();
        out["video"] = {
            {"type", ads.showAdsType},
            {"result", ads.lastResult.empty() ? nlohmann::json(nullptr) : nlohmann::json(ads.lastResult)}};
    }
    if (ScoreManager* sm = ctx.scoreManager) out["score"] = sm->Score();
    DumpRun(ctx, out);
    DumpMergeBoard(ctx, out);
    if (ui::UiRoot* uiRoot = ctx.ui) {
        out["dialogs"] = uiRoot->OpenDialogs();
        out["toast"] = uiRoot->LastToast() ? nlohmann::json(*uiRoot->LastToast()) : nlohmann::json(nullptr);
    }
}

}  // namespace mr

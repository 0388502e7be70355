#include <cmath>

#include "app/GameApp.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "gfx/Art.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/dialogs/BoardDialogs.h"
#include "merge/dialogs/NewReward.h"
#include "merge/screen/MergeScreenControls.h"
#include "runner/CameraController.h"
#include "runner/EndPanel.h"
#include "runner/FieldView.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/PausePanel.h"
#include "runner/PlayerController.h"
#include "runner/RevivePanel.h"
#include "runner/RunDump.h"
#include "screens/LeaderboardPanel.h"
#include "screens/ProgressionScreens.h"
#include "screens/SaveFailedNotice.h"
#include "screens/SaveTransferDialog.h"
#include "screens/SettingPanel.h"
#include "screens/StartPanel.h"
#include "screens/TutorialHands.h"
#include "screens/TutorialManager.h"
#include "screens/UpdatePrompt.h"
#include "services/AppToolManager.h"
#include "services/BlackFade.h"
#include "services/CaptureCam.h"
#include "services/KeyboardControl.h"
#include "services/SDKManager.h"
#include "services/SaveKeeper.h"
#include "services/SocialGameCenter.h"
#include "ui/Button.h"
#include "ui/UiRoot.h"

namespace mr {

void BuildGameScene(GameContext& ctx) {
    Node& root = ctx.engine.Root();
    // The language first: every label reads its text when it is made.
    SettingPanel::RestoreLanguage(ctx);
    auto& uiRoot = *root.Add<ui::UiRoot>(ctx);
    uiRoot.playSound = [&ctx](const std::string& sound) { ctx.Sound().PlaySound(sound); };
    // The services every screen may take: built before the screens, which get them by reference.
    auto& sound = *root.Add<SoundManager>(ctx);
    auto& scores = *root.Add<ScoreManager>(ctx);
    root.Add<CoinManager>(ctx);
    // The facade first: the game manager sets it up when it is created. The device's services
    // stand behind it: the game service, reminders and support, and the share picture's camera.
    root.Add<SDKManager>(ctx);
    auto& social = *root.Add<SocialGameCenter>(ctx);
    auto& tools = *root.Add<AppToolManager>(ctx);
    root.Add<CaptureCam>(ctx);
    auto& game = *root.Add<GameManager>(
        ctx, DefaultPlayerCharacters([&ctx](const std::string& id) -> std::unique_ptr<IRunner> {
            return std::make_unique<PlayerController>(ctx, id);
        }),
        [&ctx]() -> std::unique_ptr<Node> { return std::make_unique<BlackFade>(ctx); });
    auto& tutorials = *root.Add<TutorialManager>(ctx);
    // The run: its field (drawn behind every screen), its camera and its screens.
    auto& ground = *root.Add<GroundManager>(ctx);
    root.Add<CameraController>(ctx);
    auto& field = *uiRoot.Add<FieldView>(ctx);
    // Beside the column of a wide window: the world's scenery, dimmed so the column leads. It
    // reads as one landscape the column stands in: during a run the run's own backdrop, elsewhere
    // the world's picture, each laid from the column's edge out to the window's edge as the mirror
    // of the picture the column shows there, so nothing is cut at the edge and neighbouring copies
    // meet without a seam.
    uiRoot.drawSides = [&ctx, &game, &field](gfx::Canvas& c, const ui::Rect& strip) {
        c.Save();
        c.BeginPath();
        c.Rect(strip.x, strip.y, strip.w, strip.h);
        c.Clip();
        // The pictures keep their portrait shape, as tall as the strip.
        const float h = strip.h, w = h * ScreenArea::DESIGN_W / ScreenArea::DESIGN_H;
        std::vector<std::string> layers = field.BackdropLayers();
        if (layers.empty()) layers.push_back(std::string("bg_") + WorldThemeName(game.Run().currentTheme));
        const bool leftSide = strip.x + strip.w <= ScreenArea::DESIGN_W / 2;
        const float edge = leftSide ? strip.x + strip.w : strip.x;
        const int count = static_cast<int>(std::ceil(strip.w / w));
        for (int i = 0; i < count; ++i) {
            const float x0 =
                leftSide ? edge - static_cast<float>(i + 1) * w : edge + static_cast<float>(i) * w;
            c.Save();
            // The first copy beside the column is its mirror; every other one after it too.
            if (i % 2 == 0) {
                c.Translate(x0 + w, strip.y);
                c.Scale(-1, 1);
            } else {
                c.Translate(x0, strip.y);
            }
            for (const std::string& layer : layers) gfx::Art::Draw(c, layer, 0, 0, w, h, 1, {}, &ctx.log);
            c.Restore();
        }
        c.FillColor(gfx::Color{10, 12, 28, 120});
        c.FillRect(strip.x, strip.y, strip.w, strip.h);
        c.Restore();
    };
    auto& hud = *uiRoot.Add<GamePanel>(ctx, game, scores, sound, ground);
    uiRoot.Add<PausePanel>(ctx, game);
    uiRoot.Add<RevivePanel>(ctx, game);
    auto& end = *uiRoot.Add<EndPanel>(ctx, game, scores, sound);
    // The run-end gift pop-up opens over the end card.
    auto* gift = uiRoot.Add<NewReward>(ctx);
    gift->depth = end.depth + 10;
    end.SetNewReward(gift);
    const MergeBoard board = BuildMergeBoard(ctx);
    MergeScreenControls::Attach(ctx, board.screen, BoardDialogs::Attach(ctx, board.screen));
    TutorialHands::Attach(ctx, tutorials, board.screen, hud, field);
    uiRoot.Add<StartPanel>(ctx, game);
    uiRoot.Add<SettingPanel>(ctx, game, sound, tools);
    BuildProgressionScreens(ctx, uiRoot);
    uiRoot.Add<LeaderboardPanel>(ctx, social);
    // The app around the game: the waiting update's prompt, the save kept from clean-up, keys.
    uiRoot.Add<UpdatePrompt>(ctx);
    uiRoot.Add<SaveFailedNotice>(ctx);
    root.Add<SaveKeeper>(ctx, ctx.Merge().Context().onMergeProduced);
    uiRoot.Add<KeyboardControl>(ctx);
}

void DumpGameScene(GameContext& ctx, nlohmann::json& out) {
    {
        const MergeDataManager& md = ctx.mergeData;
        out["coins"] = md.PlayerCoin();
        out["gems"] = md.PlayerGem();
        out["exp"] = md.PlayerEXP();
        out["playerLevel"] = md.PlayerLevel();
        out["unlockLevel"] = md.UnlockPlaneLevel();
        out["numPlaces"] = md.NumOfPlaces();
        const int buyLevel = md.GetTheCurrentBuyPlaneLevel();
        out["buyLevel"] = buyLevel;
        out["buyPrice"] = md.GetPriceCoin(buyLevel - 1);
    }
    out["gameLevel"] = ctx.levelData.GameLevel();
    const RunState& run = ctx.Run();
    out["state"] = GameStateName(run.gameState);
    out["mode"] = GameModeName(run.currentGameMode);
    out["theme"] = WorldThemeName(run.currentTheme);
    // The loading picture over the game, and a run's runners waiting for the field to show.
    const auto* fade = As<const BlackFade>(ctx.engine.FindByName("BlackFade"));
    out["fadeCovering"] = fade && fade->Covering();
    // Still fading out: a run started now is played unrecorded (the recorder's rule).
    out["fadeUnderWay"] = fade && (fade->Covering() || fade->Fading());
    out["runnersHeld"] = run.runnersHeld;
    // The last rewarded video: the code asked for, how it ended (null before the first result)
    // and whether it is still playing.
    const auto& ads = ctx.process.Get<SdkStatics>();
    out["video"] = {
        {"type", ads.showAdsType},
        {"result", ads.lastResult.empty() ? nlohmann::json(nullptr) : nlohmann::json(ads.lastResult)},
        {"waiting", ctx.sdk && ctx.sdk->Waiting().has_value()}};
    out["score"] = ctx.Score().Score();
    DumpRun(ctx, out);
    DumpMergeBoard(ctx, out);
    DumpProgressionScreens(ctx, out);
    DumpTutorials(ctx, out);
    const ui::UiRoot& uiRoot = ctx.Ui();
    out["dialogs"] = uiRoot.OpenDialogs();
    out["buttons"] = uiRoot.TappableButtons();
    const auto* keys = As<const KeyboardControl>(uiRoot.Find("KeyboardControl"));
    const ui::Button* focused = keys ? keys->Focused() : nullptr;
    if (auto* settings = As<SettingPanel>(ctx.Screens().settingPanel)) {
        const SaveTransferDialog& d = settings->SaveDialog();
        out["saveDialog"] = d.Visible() ? nlohmann::json({{"mode", d.Mode()}, {"refusal", d.Refusal()}})
                                        : nlohmann::json(nullptr);
    }
    out["savesFailing"] = ctx.prefs.Failing();
    out["focus"] = focused ? nlohmann::json(focused->handler) : nlohmann::json(nullptr);
    out["toast"] = uiRoot.LastToast() ? nlohmann::json(*uiRoot.LastToast()) : nlohmann::json(nullptr);
}

}  // namespace mr

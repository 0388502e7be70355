/*
 * Builds and drives the display over a run: score, helpers, energy, coins, pause and the Battle
 * opponent search. The constructor creates every widget once and leaves the panel hidden; Show
 * then switches groups on by game mode. Scores and coins arrive through events, while Update reads
 * the helper count and the energy bars from the shared run state each frame. In Battle,
 * StartConnect must follow Show, which hides the search card; its timed steps pick the rival, let
 * it join, count down and start the run. Hide stops that timer and gives the board its counters
 * back.
 */
#include "runner/GamePanel.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/CoinManager.h"
#include "game/GameManagerStatics.h"
#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "runner/GroundManager.h"
#include "runner/PausePanel.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/RunnerLook.h"
#include "runner/RunnerRules.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"
#include "ui/UiTween.h"

namespace mr {

namespace {
// The HUD's texts: white with a dark outline, heavier on the big numbers.
ui::TextStyle HudText(float fontSize) {
    // Size 60 already counts as a big number, so the "VS" gets the heavier outline too.
    return {.fontSize = fontSize,
            .outlineWidth = fontSize >= 60 ? 6.0f : 4.0f,
            .outlineColor = gfx::Color{40, 24, 80, 255}};
}
// A line of the HUD, centred, `y` pixels below the top of its parent.
ui::Layout Line(float y, float w, float h) {
    return {.at = {0, y}, .size = {w, h}, .anchor = {0.5f, 0}};
}
// A group whose top edge sits `y` pixels below the top of its parent (its children's Line()s then
// count from that edge).
ui::Layout Top(float y, float w, float h) {
    return {.at = {0, y}, .size = {w, h}, .anchor = {0.5f, 0}, .pivot = {0.5f, 0}};
}
// A character's picture by three-digit id; "000" is the opponent not yet known.
std::string CharSprite(const std::string& id) {
    return "char_" + id;
}
// Pads to the width the picture names use: 7 becomes "007", so CharSprite gives "char_007". Three
// is a minimum, and a longer number is not cut.
std::string ThreeDigits(int n) {
    char buf[16];  // room for any int, though ids are 001 to 035
    std::snprintf(buf, sizeof buf, "%03d", n);
    return buf;
}
ui::ProgressBar& AddBar(const ui::UiBuild& in, GameContext& ctx, Node& parent, const char* name,
                        const ui::Layout& layout, uint32_t fill) {
    auto* bar = parent.Add<ui::ProgressBar>(ctx, name);
    ui::UiBuild::Place(*bar, layout);
    bar->fillColor = gfx::Color::Hex(fill);
    (void)in;
    return *bar;
}
}  // namespace

// Draws of 0, 1 and 2 give one rank below the player, the same rank or one above: rank 5 meets 4,
// 5 or 6. Rank 1 with a draw of 0 would give 0 and is clamped back to 1; the top is clamped in the
// same way.
int GamePanel::OpponentRank(int rank, int draw) {
    return std::clamp(rank - 1 + draw, 1, LevelDataManager::BATTLE_MAX_PLAYERLEVEL);
}

// For example, 5 gives 7 while it lies under the limit. From UnlockPlaneMaxLevel - 3 upwards the
// value is returned as it is, so the added 2 cannot lead past the last character. StartConnect
// uses the result as the upper bound of its draw.
int GamePanel::OpponentCharacterBound(int u) {
    // A little ahead of the player's board, except near the last characters.
    return u < MergeDataManager::UnlockPlaneMaxLevel - 3 ? u + 2 : u;
}

// Every widget is created here and later only switched on and off, so the member pointers hold for
// the panel's whole life. The listeners are added after the labels exist, because their handlers
// write to them.
GamePanel::GamePanel(GameContext& ctx, ScreenHost& host, ScoreManager& scores, SoundManager& sound,
                     GroundManager& ground)
    : ui::Panel(ctx, "GamePanel"), ctx_(ctx), host_(host), scores_(scores), sound_(sound), ground_(ground) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    depth = 50;  // over the field, under the end and pause screens

    const ui::UiBuild b(*this);
    // Level and Endless: the score block at the top.
    scoreObj = &b.AddGroup("scoreObj", Top(0, 480, 330));
    const ui::UiBuild score = b.In(*scoreObj);
    levelLabel = &score.AddLabel("levelLabel", Line(60, 440, 60), HudText(40));
    levelProgress = &AddBar(score, ctx, *scoreObj, "levelProgress", Line(140, 420, 30), 0x5BD13A);
    ui::TextStyle best = HudText(34);
    best.color = gfx::Color::Hex(0xFFD54A);
    // Shares its place with the level bar above. Show turns on the bar in Level and this label in
    // Endless, so the two are not seen together.
    topScoreLabel = &score.AddLabel("topScoreLabel", Line(130, 420, 50), best);
    scoreLabel = &score.AddLabel("scoreLabel", Line(255, 400, 120), HudText(110));
    scoreLabel->SetText("0");
    levelProgressObj = &b.AddGroup("levelProgressObj", Line(0, 10, 10));

    charNumObj =
        &b.AddGroup("charNumObj", {.at = {24, 70}, .size = {170, 80}, .anchor = {0, 0}, .pivot = {0, 0.5f}});
    const ui::UiBuild helpers = b.In(*charNumObj);
    helpers.AddSprite("helperIcon", "icon_character", {.at = {36, 0}, .size = {64, 64}, .anchor = {0, 0.5f}});
    helperLabel = &helpers.AddLabel("helperLabel", {.at = {110, 0}, .size = {90, 64}, .anchor = {0, 0.5f}},
                                    HudText(44));

    playerEnergyObj = &b.AddGroup("playerEnergyObj", Line(380, 320, 50));
    const ui::UiBuild energy = b.In(*playerEnergyObj);
    playerEnergyProgress = &AddBar(energy, ctx, *playerEnergyObj, "playerEnergyProgress",
                                   {.at = {-20, 0}, .size = {260, 26}}, 0x40C4FF);
    // Stands for invincibility being active, not for a full bar; ShowEnergy switches it.
    playerEnergyFullTag =
        &energy.AddSprite("playerEnergyFullTag", "star_on", {.at = {134, 0}, .size = {50, 50}});
    // What the bar fills with: the energy chips' picture, as the skill screen shows it.
    energy.AddSprite("playerEnergyIcon", "icon_skill_fill", {.at = {-184, 0}, .size = {58, 58}});

    pauseButton = &b.AddButton("BtnPause", [this] { BtnPause(); },
                               {.at = {-70, 96}, .size = {96, 96}, .anchor = {1, 0}},
                               {.face = "btn_blue", .clickSound = SoundManager::BUTTON_CLICK});
    pauseButton->AddCaption("", 48)->SetText("II");

    // No member points to this group and Show does not switch it, so the coin count is visible in
    // all three modes.
    auto& gold =
        b.AddGroup("goldObj", {.at = {-24, 330}, .size = {190, 70}, .anchor = {1, 0}, .pivot = {1, 0.5f}});
    b.In(gold).AddSprite("goldIcon", "coin", {.at = {30, 0}, .size = {56, 56}, .anchor = {0, 0.5f}});
    ui::TextStyle goldText = HudText(40);
    goldText.color = gfx::Color::Hex(0xFFD54A);
    goldLabel = &b.In(gold).AddLabel(
        "goldLabel", {.at = {-10, 0}, .size = {120, 60}, .anchor = {1, 0.5f}, .pivot = {1, 0.5f}}, goldText);
    // The pulse starts at 1.4 times the size and, with the OutBack ease, dips slightly below 1
    // before it settles. The coin listener below restarts it, so quick gains begin the pulse anew.
    goldLabelTween_ = std::make_unique<ui::UiTween>(*goldLabel, ui::UiTween::Property::Scale);
    goldLabelTween_->from = {1.4f, 1.4f, 1};
    goldLabelTween_->to = {1, 1, 1};
    goldLabelTween_->duration = 0.25f;
    goldLabelTween_->ease = Ease::OutBack;

    // Battle: one row per side, the player above.
    battleScoreObj = &b.AddGroup("battleScoreObj", Top(0, 680, 240));
    // Each slot is a pointer to one of the panel's member pointers, so a single loop can build
    // both sides and still fill the separate members.
    struct Row {
        const char* icon;
        const char* score;
        const char* bar;
        const char* full;
        ui::Sprite** iconSlot;
        ui::Label** scoreSlot;
        ui::ProgressBar** barSlot;
        ui::Sprite** fullSlot;
        float y;
        uint32_t fill;
    };
    // The names must stay different between the two rows, and each slot must match its name: the
    // compiler accepts swapped slots of the same type, and the rival's score would then appear on
    // the player's side.
    const Row rows[] = {
        {"playerScoreIcon", "playerBattleScore", "playerBattleProgress", "playerBattleFullTag",
         &playerScoreIcon, &playerBattleScore, &playerBattleProgress, &playerBattleFullTag, 80, 0x40C4FF},
        {"otherPlayerScoreIcon", "otherPlayerBattleScore", "otherplayerBattleProgress",
         "otherPlayerBattleFullTag", &otherPlayerScoreIcon, &otherPlayerBattleScore,
         &otherplayerBattleProgress, &otherPlayerBattleFullTag, 180, 0xFF7043},
    };
    for (const Row& r : rows) {
        // A row is 90 high and they start 100 apart, at 80 and 180, so they do not overlap. The
        // group's name is the score's name plus "Row".
        auto& row = b.In(*battleScoreObj).AddGroup(r.score + std::string("Row"), Line(r.y, 680, 90));
        const ui::UiBuild in = b.In(row);
        *r.iconSlot = &in.AddSprite(r.icon, CharSprite("000"), {.at = {-290, 0}, .size = {84, 84}});
        *r.scoreSlot = &in.AddLabel(r.score, {.at = {-160, 0}, .size = {150, 70}}, HudText(52));
        (*r.scoreSlot)->SetText("0");
        *r.barSlot = &AddBar(in, ctx, row, r.bar, {.at = {100, 0}, .size = {300, 26}}, r.fill);
        *r.fullSlot = &in.AddSprite(r.full, "star_on", {.at = {282, 0}, .size = {50, 50}});
    }

    // The opponent search covers the HUD until the runners go.
    auto& search = b.AddSprite("battleAnchor", "panel_frame", {.at = {0, -60}, .size = {640, 620}});
    battleAnchor = &search;
    const ui::UiBuild card = b.In(search);
    card.AddKeyLabel("battleTitle", "LABEL_Run_Battle_Title", Line(52, 560, 70), HudText(48));
    ui::TextStyle dark = HudText(32);
    dark.outlineWidth = 0;
    dark.color = gfx::Color::Hex(0x4A2C8A);
    // A placeholder picture; StartConnect puts in the character the player has chosen before the
    // card is seen.
    playerIcon = &card.AddSprite("playerIcon", CharSprite("001"),
                                 {.at = {-160, 220}, .size = {170, 170}, .anchor = {0.5f, 0}});
    otherPlayerIcon = &card.AddSprite("otherPlayerIcon", CharSprite("000"),
                                      {.at = {160, 220}, .size = {170, 170}, .anchor = {0.5f, 0}});
    ui::TextStyle vs = HudText(60);
    vs.color = gfx::Color::Hex(0xFF7043);
    card.AddLabel("vs", {.at = {0, 220}, .size = {120, 80}, .anchor = {0.5f, 0}}, vs).SetText("VS");
    playerBattleLevel = &card.AddLabel("playerBattleLevel",
                                       {.at = {-160, 340}, .size = {260, 50}, .anchor = {0.5f, 0}}, dark);
    otherPlayerBattleLevel = &card.AddLabel("otherPlayerBattleLevel",
                                            {.at = {160, 340}, .size = {260, 50}, .anchor = {0.5f, 0}}, dark);
    ui::TextStyle number = HudText(150);
    number.color = gfx::Color::Hex(0xFFD54A);
    conntectTip = &card.AddLabel("conntectTip", Line(480, 300, 170), number);
    // Restarted for each number of the countdown, so 3, 2 and 1 each shrink from 1.8 to normal
    // size.
    tipTween_ = std::make_unique<ui::UiTween>(*conntectTip, ui::UiTween::Property::Scale);
    tipTween_->from = {1.8f, 1.8f, 1};
    tipTween_->to = {1, 1, 1};
    tipTween_->duration = 0.3f;
    tipTween_->ease = Ease::OutBack;
    battleAnchor->SetActive(false);
    // The HUD hangs from the window's top edge on a tall phone (its lines count from the top).
    for (ui::Widget* w : {scoreObj, levelProgressObj, charNumObj, playerEnergyObj,
                          static_cast<ui::Widget*>(pauseButton), &gold, battleScoreObj})
        w->edge = Edge::Top;

    // FieldView finds the panel through this slot: during Prepare the field is drawn only while
    // the panel registered here is shown. OnDestroy gives the slot back.
    host_.Register(&ScreenSlots::gamePanel, this);
    Listen(scores.SetScoreLabel, [this](const std::string& t) { SetScoreLabel(t); });
    Listen(scores.SetAIScoreLabel, [this](const std::string& t) { SetAIScoreLabel(t); });
    Listen(scores.SetTopScoreLabel, [this](const std::string& t) { SetTopScoreLabel(t); });
    // The listeners hear only later changes, so the current values are fetched once; otherwise the
    // labels would stay blank until the next score or coin.
    SetScoreLabel(scores.ScoreLabel());
    SetTopScoreLabel(scores.TopScoreLabel());
    goldLabel->SetText(MergeDataManager::GetPriceFormat(ctx.Coins().Coins()));
    Listen(ctx.Coins().CoinsUpdated, [this](int coins) {
        goldLabel->SetText(MergeDataManager::GetPriceFormat(coins));
        // Players who ask for less motion see the figure change without the pulse.
        if (!ctx_.ReducedMotion()) goldLabelTween_->Restart();
    });
    // Only going away matters. Coming back does nothing here, so the player resumes from the pause
    // screen.
    Listen(ctx.scene.onApplicationPause, [this](bool away) {
        if (away) PauseWhileAway();
    });
    SetActive(false);
}

void GamePanel::OnDestroy() {
    host_.Leave(&ScreenSlots::gamePanel, this);
}

// The player's score is written to both the single-player and the Battle label. Show makes just
// one of them visible, so no test of the mode is needed.
void GamePanel::SetScoreLabel(const std::string& text) {
    scoreLabel->SetText(text);
    playerBattleScore->SetText(text);
}

void GamePanel::SetAIScoreLabel(const std::string& text) {
    otherPlayerBattleScore->SetText(text);
}

void GamePanel::SetTopScoreLabel(const std::string& text) {
    topScoreLabel->SetText(text);
}

void GamePanel::SetHelperLabel() {
    helperLabel->SetText(std::to_string(ctx_.process.Get<GameManagerStatics>().HelperCount));
}

// Prepares the panel for a new run rather than merely revealing it. It sets the helper count to 0,
// so calling it in the middle of a run would lose the helpers counted so far.
void GamePanel::Show() {
    ui::Panel::Show();
    // The board's coin and gem counters make way for the run's own figures.
    BoardLabels& board = ctx_.Merge().Labels();
    // Hide sets this back to true; the two calls must stay paired or the board would come back
    // without its counters.
    board.Set(board.coinPanelVisible, false);
    battleAnchor->SetActive(false);
    // The count is process-wide and outlives a run, so it must be cleared before SetHelperLabel
    // reads it.
    ctx_.process.Get<GameManagerStatics>().HelperCount = 0;
    SetHelperLabel();
    scoreObj->SetActive(false);
    charNumObj->SetActive(false);
    levelProgressObj->SetActive(false);
    battleScoreObj->SetActive(false);
    UpdateEnergyProgressUI();
    const LevelDataManager& ld = ctx_.levelData;
    const GameMode mode = ctx_.Run().currentGameMode;
    const bool single = mode != GameMode::Battle;
    scoreObj->SetActive(single);
    charNumObj->SetActive(single);
    playerEnergyObj->SetActive(single);
    battleScoreObj->SetActive(!single);
    // The progress bar belongs to Level alone, the top score and the pause button to Endless
    // alone. PauseWhileAway relies on this: it takes an active pause button as the sign that the
    // run may be paused.
    levelProgress->SetActive(mode == GameMode::Level);
    levelProgress->SetValue(0);
    topScoreLabel->SetActive(mode == GameMode::Endless);
    pauseButton->SetActive(mode == GameMode::Endless);
    switch (mode) {
        case GameMode::Level:
            levelLabel->SetKey("LABEL_Run_Level", {{"XXX", std::to_string(ld.GameLevel())}});
            break;
        case GameMode::Endless:
            levelLabel->SetKey("LABEL_Run_Endless");
            break;
        case GameMode::Battle:
            // An earlier Battle may have left its rival's picture, tint and scores in these
            // widgets, so each is put back to the unknown opponent here.
            levelLabel->SetKey(LevelDataManager::BattleLevelKey(ld.PlayerBattleLevel()));
            playerScoreIcon->spriteName = CharSprite(host_.CurrentCharacterIndex());
            playerBattleScore->SetText("0");
            otherPlayerScoreIcon->spriteName = CharSprite("000");
            otherPlayerScoreIcon->tint = gfx::Color{255, 255, 255, 255};
            otherPlayerBattleScore->SetText("0");
            break;
    }
    // Outside Battle this returns at once, so it needs no test here.
    InitBattleProgressUI();
}

// Collects a view of each widget for callers that want to read the panel without holding its
// members. The two icons that have no member are looked up by name, so those names must match the
// ones given in the constructor.
GamePanel::View GamePanel::Shown() const {
    using ui::WidgetView;
    return {
        .scoreObj = WidgetView::Of(scoreObj),
        .charNumObj = WidgetView::Of(charNumObj),
        .playerEnergyObj = WidgetView::Of(playerEnergyObj),
        .scoreLabel = WidgetView::Of(scoreLabel),
        .topScoreLabel = WidgetView::Of(topScoreLabel),
        .levelLabel = WidgetView::Of(levelLabel),
        .helperLabel = WidgetView::Of(helperLabel),
        .levelProgress = WidgetView::Of(levelProgress),
        .levelProgressObj = WidgetView::Of(levelProgressObj),
        .playerEnergyFullTag = WidgetView::Of(playerEnergyFullTag),
        .playerEnergyProgress = WidgetView::Of(playerEnergyProgress),
        .playerEnergyIcon = WidgetView::Of(As<const ui::Widget>(playerEnergyObj->Find("playerEnergyIcon"))),
        .helperIcon = WidgetView::Of(As<const ui::Widget>(charNumObj->Find("helperIcon"))),
        .pauseButton = WidgetView::Of(pauseButton),
        .goldLabel = WidgetView::Of(goldLabel),
        .battleScoreObj = WidgetView::Of(battleScoreObj),
        .playerScoreIcon = WidgetView::Of(playerScoreIcon),
        .otherPlayerScoreIcon = WidgetView::Of(otherPlayerScoreIcon),
        .playerBattleScore = WidgetView::Of(playerBattleScore),
        .otherPlayerBattleScore = WidgetView::Of(otherPlayerBattleScore),
        .playerBattleFullTag = WidgetView::Of(playerBattleFullTag),
        .otherPlayerBattleFullTag = WidgetView::Of(otherPlayerBattleFullTag),
        .playerBattleProgress = WidgetView::Of(playerBattleProgress),
        .otherplayerBattleProgress = WidgetView::Of(otherplayerBattleProgress),
        .battleAnchor = WidgetView::Of(battleAnchor),
        .playerIcon = WidgetView::Of(playerIcon),
        .otherPlayerIcon = WidgetView::Of(otherPlayerIcon),
        .playerBattleLevel = WidgetView::Of(playerBattleLevel),
        .otherPlayerBattleLevel = WidgetView::Of(otherPlayerBattleLevel),
        .conntectTip = WidgetView::Of(conntectTip),
    };
}

void GamePanel::Hide() {
    ui::Panel::Hide();
    BoardLabels& board = ctx_.Merge().Labels();
    board.Set(board.coinPanelVisible, true);
    // Without this a search still under way would go on after the panel is gone, and could let the
    // rival join and start the run. An id of 0 means that no search is running.
    if (connectTimer_) StopTimer(connectTimer_);
    connectTimer_ = 0;
    isConnect = false;
}

// The position is on the same x + z scale as the finish: 30 with the finish at 60 gives 0.5.
// Beyond the line the bar stays full, and a position behind the start leaves it empty.
void GamePanel::UpdateProgress(float position) {
    // Endless has no finish line: no progress to show.
    if (!ground_.HasFinishLine()) return;
    levelProgress->SetValue(
        std::clamp(position / static_cast<float>(ground_.FinishPositionNumber()), 0.0f, 1.0f));
}

// Serves the single-player bar and both Battle bars. A runner that does not offer
// InvincibilityState shows an empty bar and no star, which also clears what an earlier runner left
// there.
void GamePanel::ShowEnergy(const IRunner* runner, ui::ProgressBar& bar, ui::Widget& fullTag) {
    const auto* state = As<const InvincibilityState>(runner);
    if (!state) {
        bar.SetValue(0);
        fullTag.SetActive(false);
        return;
    }
    fullTag.SetActive(state->isInInvincibleMode);
    // Half of the maximum gives 0.5, and energy beyond the maximum still shows as a full bar.
    bar.SetValue(
        std::clamp(state->theNumGetEnergyInBattle / LevelDataManager::theMaxGetEnergyInBattle, 0.0f, 1.0f));
}

void GamePanel::UpdateEnergyProgressUI() {
    ShowEnergy(ctx_.Run().mPlayerController, *playerEnergyProgress, *playerEnergyFullTag);
}

// Called from Show, before the rival has joined, so the bars are set to zero directly instead of
// being read from the runners.
void GamePanel::InitBattleProgressUI() {
    if (ctx_.Run().currentGameMode != GameMode::Battle) return;
    playerBattleFullTag->SetActive(false);
    otherPlayerBattleFullTag->SetActive(false);
    playerBattleProgress->SetValue(0);
    otherplayerBattleProgress->SetValue(0);
}

void GamePanel::UpdateBattleProgressUI() {
    if (ctx_.Run().currentGameMode != GameMode::Battle) return;
    // The runners start their own Battle invincibility when the bar fills; the HUD only shows it.
    ShowEnergy(ctx_.Run().mPlayerController, *playerBattleProgress, *playerBattleFullTag);
    ShowEnergy(ctx_.Run().otherPlayerController, *otherplayerBattleProgress, *otherPlayerBattleFullTag);
}

void GamePanel::Update(float) {
    if (!IsShown()) return;
    // The bars and the helper count follow the runners frame by frame, so no runner has to know
    // the HUD to keep it right.
    SetHelperLabel();
    if (ctx_.Run().currentGameMode == GameMode::Battle) {
        // While the search runs the bars keep the zeros set by InitBattleProgressUI; they follow
        // the runners only once it is over.
        if (!Connecting()) UpdateBattleProgressUI();
    } else {
        UpdateEnergyProgressUI();
    }
}

// Starts the opponent search, or starts it over. The steps run in the order Pick, Flip, Found,
// Count, Go, with Flip and Count repeating themselves. It needs the Battle widgets that Show has
// prepared, and it ends by starting the run.
void GamePanel::StartConnect() {
    const LevelDataManager& ld = ctx_.levelData;
    battleAnchor->SetActive(true);
    playerIcon->spriteName = CharSprite(host_.CurrentCharacterIndex());
    otherPlayerIcon->spriteName = CharSprite("000");
    otherPlayerIcon->tint = gfx::Color{255, 255, 255, 255};
    playerBattleLevel->SetKey(LevelDataManager::BattleLevelKey(ld.PlayerBattleLevel()));
    otherPlayerBattleLevel->SetText("???");
    isConnect = false;
    scores_.SetAIScore(0);
    conntectTip->SetActive(false);

    // A second call replaces the running search; two at once would connect the rival and start the
    // run twice.
    if (connectTimer_) StopTimer(connectTimer_);
    enum class Step { Pick, Flip, Found, Count, Go };
    // These locals are only starting values. The mutable lambda copies them and carries its own
    // state from call to call, so a restarted search begins afresh.
    Step step = Step::Pick;
    int flipsLeft = FLIPS;
    int iconID = 0;
    int count = 3;
    // Each call performs one step and returns the wait before the next; nullopt ends the sequence.
    connectTimer_ = StartSequence(std::make_unique<FunctionSequence>(
        [this, step, flipsLeft, iconID, count]() mutable -> std::optional<double> {
            // At least 1, because the count is a divisor in the flip step and the bound of a
            // random draw.
            const int characters = std::max(1, static_cast<int>(host_.PlayerCharacters().size()));
            switch (step) {
                case Step::Pick: {
                    // The rival is settled here, before the first flip; the flipping pictures are
                    // only a show and do not affect it. The + 1 turns a draw that starts at 0 into
                    // ids that start at 001. The maximum with 1 keeps the range from being empty
                    // when no character is unlocked yet.
                    const int u = ctx_.mergeData.UnlockPlaneLevel();
                    ctx_.Control().ChooseRival(
                        ThreeDigits(ctx_.runRandom.Range(0, std::max(1, OpponentCharacterBound(u))) + 1));
                    iconID = ctx_.runRandom.Range(0, characters);
                    isConnect = true;
                    step = Step::Flip;
                    return SEARCH_START;
                }
                case Step::Flip:
                    if (isConnect && flipsLeft > 0) {
                        // Sounds on every second flip, when the number still left is even, so the
                        // ticks come at half the pace of the pictures.
                        if (flipsLeft % 2 == 0) sound_.PlaySound("jump");
                        --flipsLeft;
                        // The number moves on twice per flip, here and at the end, so pictures
                        // advance by two. With 35 characters and a start of 0 they run 001, 003,
                        // 005 up to 035; then 36 % 35 + 1 goes on with 002.
                        iconID = iconID % characters + 1;
                        otherPlayerIcon->spriteName = CharSprite(ThreeDigits(iconID));
                        ++iconID;
                        return FLIP_STEP;
                    }
                    // When the flips are used up this call goes straight on to Found, so the last
                    // random picture gives way to the rival without an extra wait.
                    step = Step::Found;
                    [[fallthrough]];
                case Step::Found: {
                    isConnect = false;
                    const std::string& rival = ctx_.Run().CurrentAICharacterIndex;
                    otherPlayerIcon->spriteName = CharSprite(rival);
                    // The rival joins (and the player gets the Battle marker).
                    ctx_.Control().ConnectOtherPlayer();
                    otherPlayerScoreIcon->spriteName = CharSprite(rival);
                    if (rival == host_.CurrentCharacterIndex()) {
                        // The same character on both sides: the rival's is tinted everywhere.
                        const gfx::Color twin = gfx::Color::Hex(RIVAL_TWIN_TINT);
                        otherPlayerIcon->tint = twin;
                        otherPlayerScoreIcon->tint = twin;
                        // Has to come after ConnectOtherPlayer, as the rival's runner must have
                        // joined before it can be tinted. FieldView reads this tint when it paints
                        // the figure.
                        if (auto* runner = RivalRunner(ctx_.Run())) runner->theChild.tint = RIVAL_TWIN_TINT;
                    }
                    LevelDataManager& levels = ctx_.levelData;
                    playerBattleLevel->SetKey(LevelDataManager::BattleLevelKey(levels.PlayerBattleLevel()));
                    // Kept in the level data, not in the panel, so the drawn rank outlives the
                    // search card.
                    levels.OtherPlayerBattleLevel =
                        OpponentRank(levels.PlayerBattleLevel(), ctx_.runRandom.Range(0, 3));
                    otherPlayerBattleLevel->SetKey(
                        LevelDataManager::BattleLevelKey(levels.OtherPlayerBattleLevel));
                    sound_.PlaySound("jump");
                    step = Step::Count;
                    return FOUND_PAUSE;
                }
                case Step::Count:
                    // Silent at 3, because the "jump" of the Found step is the last sound before
                    // it. The numbers 2 and 1 click, and Go adds the final click.
                    if (count < 3) sound_.PlaySound("button");
                    conntectTip->SetActive(true);
                    conntectTip->SetText(std::to_string(count));
                    tipTween_->Restart();
                    // Counts 3, 2, 1: showing the 1 brings the count to 0, and Go follows one
                    // COUNT_STEP later, so the 1 stays up as long as the others.
                    if (--count == 0) step = Step::Go;
                    return COUNT_STEP;
                case Step::Go:
                    sound_.PlaySound("button");
                    // The sequence ends by itself with the return below, so its id is dropped
                    // first; a later Hide or StartConnect would otherwise try to stop a timer that
                    // has finished.
                    connectTimer_ = 0;
                    battleAnchor->SetActive(false);
                    // Only the run that asked for the search is let go: not one that already ended.
                    if (ctx_.process.Get<GameManagerStatics>().IsConnectOtherPlayer &&
                        ctx_.Run().gameState == GameState::Prepare)
                        ctx_.Control().GameStartPlay();
                    return std::nullopt;
            }
            // Not reached by any step above; it gives the lambda a result on every path and would
            // end the sequence for an unknown step.
            return std::nullopt;
        }));
}

// A press during Prepare or after the run has ended is ignored, so the pause screen cannot open
// over those states.
void GamePanel::BtnPause() {
    if (ctx_.Run().gameState != GameState::Playing) return;
    host_.PauseScreen().Show();
}

void GamePanel::PauseWhileAway() {
    // Only where the player could pause by the button: an Endless run under way, no revive offer.
    if (!IsShown() || !pauseButton->ActiveSelf() || ctx_.Run().isReviveShow) return;
    if (ctx_.Run().gameState != GameState::Playing) return;
    const auto* pause = As<const PausePanel>(host_.Screens().pausePanel);
    // A pause screen that is already open is left as it is, unless it is counting. In that case
    // Show is called again, so the count does not carry on to its end while the player is away.
    if (pause && pause->IsShown() && !pause->Counting()) return;
    host_.PauseScreen().Show();
}

}  // namespace mr

/*
 * Builds the run-end card once for all three game modes, then fills and switches its parts each
 * time it is shown. The constructor creates every group, including alternatives that share one
 * place, and Show activates those that fit the mode and result. Show also works out the rewards,
 * applies the lasting effects of a run on its first call only, and starts timers for the rank
 * change, the reward screen and the banner row. Those timers are kept in showTimers_ so that the
 * next Show can stop them. While the card is shown, Update refreshes the wallet every frame, and
 * Shown gives a read-only picture of the widgets' state.
 */
#include "runner/EndPanel.h"

#include "runner/EndCardLayout.h"

#include <array>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/CoinManager.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/ScreenHost.h"
#include "game/SharePicture.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "merge/board/BoardIncome.h"
#include "merge/board/PlayerBalances.h"
#include "merge/dialogs/NewReward.h"
#include "runner/FieldTypes.h"
#include "runner/LevelStar.h"
#include "runner/PayoutCoinBurst.h"
#include "runner/RunTutorial.h"
#include "runner/RunnerLook.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"
#include "ui/UiTween.h"

namespace mr {

using end_card::CARD_H;
using end_card::CARD_W;
using end_card::CAUSE_W;
using end_card::CharSprite;
using end_card::Line;

namespace {
// The middle of the card frame's header band, and a title's widest: clear of the close cross (84
// wide, 16 in from the edge) by 40 on either side.
constexpr float TITLE_Y = 56, TITLE_W = CARD_W - 2 * (16 + 84 + 40);

// A group whose top edge sits `y` pixels below the top of the card.
ui::Layout Top(float y, float h) {
    // With the pivot on the top edge, children placed by Line count from y itself: a button at 60
    // inside Top(720, 240) has its centre 780 pixels below the card's top. Line by itself places a
    // widget by its centre.
    return {.at = {0, y}, .size = {CARD_W - 100, h}, .anchor = {0.5f, 0}, .pivot = {0.5f, 0}};
}
ui::TextStyle Body(float fontSize, uint32_t rgb) {
    return {.fontSize = fontSize, .color = gfx::Color::Hex(rgb)};
}
ui::TextStyle Title(float fontSize) {
    return {.fontSize = fontSize, .outlineWidth = 4, .outlineColor = gfx::Color{60, 30, 130, 255}};
}
// The dark capsule the wallet's figure sits on, as on the board.
class WalletPill : public ui::Widget {
  public:
    explicit WalletPill(SceneContext& ctx) : ui::Widget(ctx, "walletPill") {}
    // The translucent shadow is drawn first, two pixels lower, so the capsule covers all but its
    // lower rim. A radius of half the height makes the ends full half circles: 30 for the 196 by
    // 60 pill.
    void Draw(gfx::Canvas& c) override {
        const float r = size.y / 2;
        c.FillRoundRect(0, 2, size.x, size.y, r, gfx::Color{0, 0, 0, 70});
        c.FillRoundRect(0, 0, size.x, size.y, r, gfx::Color::Hex(0x151233, 215));
    }
};
}  // namespace

EndPanel::EndPanel(GameContext& ctx, ScreenHost& host, ScoreManager& scores, SoundManager& sound)
    : ui::Panel(ctx, "EndPanel"), ctx_(ctx), host_(host), scores_(scores), sound_(sound) {
    depth = 120;
    dim = true;
    openTween = true;
    // Escape takes the reward home, as the card's main button does; never the cross that leaves
    // it behind.
    escapeHandler = "ButtonGetRewardToReplay";
    // A keyboard player's first Tab lands on Collect, not on the cross in the corner.
    firstFocusHandler = "ButtonGetRewardToReplay";
    // Two builders are in use from here on: b places widgets on the panel itself, card places them
    // inside the frame. The banners and the wallet go through b, so their anchors refer to the
    // panel and not to the card.
    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {CARD_W, CARD_H}});
    const ui::UiBuild card = b.In(frame);

    // The mode's title in the frame's header band.
    // The titles sit in the middle of the card's header band, centred and squeezed to end as far
    // from the close cross in the corner as they start from the other side.
    levelTipObj = &card.AddGroup("levelTipObj", Line(TITLE_Y, 90, TITLE_W));
    // TITLE_W comes to 640 - 2 * 140 = 360 pixels. Show sets the text, since it depends on winning
    // or losing; the Endless title is the same for both and gets its key here.
    gameLevelLabel = &b.In(*levelTipObj).AddLabel("gameLevelLabel", {.size = {TITLE_W, 90}}, Title(54));
    endlessTipObj = &card.AddGroup("endlessTipObj", Line(TITLE_Y, 90, TITLE_W));
    b.In(*endlessTipObj)
        .AddKeyLabel("endlessTitle", "LABEL_Run_Endless_Over", {.size = {TITLE_W, 90}}, Title(54));
    // The group starts at the card's top edge, so the y values of its lines are also distances
    // from the top of the card.
    battleTipObj = &card.AddGroup("battleTipObj", Top(0, 240));
    const ui::UiBuild battle = b.In(*battleTipObj);
    // Who won leads the header; the rank and its stars, with the star this Battle gave or took,
    // follow below it.
    battleResultLabel = &battle.AddLabel("battleResultLabel", Line(40, 90), Title(54));
    gameBattleLabel = &battle.AddLabel("gameBattleLabel", Line(142, 60), Title(40));
    // The row of stars and the star with a number share the same centre, so they would overlap if
    // both were active.
    leveStarAnchor = &battle.AddGroup("leveStarAnchor", Line(215, 90));
    leveStarNumAnchor = &battle.AddGroup("leveStarNumAnchor", Line(215, 90, 300));
    const ui::UiBuild starNum = b.In(*leveStarNumAnchor);
    starNum.AddSprite("star", "star_on", {.at = {-60, 0}, .size = {90, 90}});
    gameBattleStarLabel =
        &starNum.AddLabel("gameBattleStarLabel", {.at = {60, 0}, .size = {160, 80}}, Body(52, 0xC77800));

    // The character, on the won and on the lost view.
    successMesh = &card.AddGroup("successMesh", Line(290, 180));
    // Character "001" is only a starting picture; Show puts the current character into both the
    // won and the lost view.
    modeMesh = &b.In(*successMesh).AddSprite("modeMesh", CharSprite("001"), {.size = {170, 170}});
    failMesh = &card.AddGroup("failMesh", Line(290, 180));
    modeMeshFail = &b.In(*failMesh).AddSprite("modeMeshFail", CharSprite("001"), {.size = {170, 170}});
    // The lost view uses the same picture as the won one, drawn grey, so no second set of sprites
    // is needed.
    modeMeshFail->grey = true;

    // Battle: both sides' characters and scores, the player's on the left.
    battleScoresObj = &card.AddGroup("battleScoresObj", Line(385, 150));
    {
        // This row reaches from 310 to 460 pixels below the card's top and so crosses the place of
        // the score title at 400. Moving either one has to take the other into account.
        const ui::UiBuild row = b.In(*battleScoresObj);
        playerScoreIcon =
            &row.AddSprite("playerScoreIcon", CharSprite("001"), {.at = {-215, -20}, .size = {96, 96}});
        row.AddKeyLabel("playerScoreName", "LABEL_Run_Battle_You", {.at = {-215, 50}, .size = {150, 40}},
                        Body(28, 0x6A5A8A));
        playerScoreLabel =
            &row.AddLabel("playerScoreLabel", {.at = {-85, 0}, .size = {150, 90}}, Body(72, 0x4A2C8A));
        row.AddLabel("vs", {.size = {70, 50}}, Body(32, 0xFF7043)).SetText("VS");
        rivalScoreLabel =
            &row.AddLabel("rivalScoreLabel", {.at = {85, 0}, .size = {150, 90}}, Body(72, 0xB5451B));
        rivalScoreIcon =
            &row.AddSprite("rivalScoreIcon", CharSprite("000"), {.at = {215, -20}, .size = {96, 96}});
        row.AddKeyLabel("rivalScoreName", "LABEL_Run_Battle_Rival", {.at = {215, 50}, .size = {150, 40}},
                        Body(28, 0x6A5A8A));
    }
    starChangeLabel = &card.AddLabel("starChangeLabel", Line(282, 44), Body(32, 0x2E9E3A));
    causeLabel = &card.AddLabel("causeLabel", Line(150, 44, CAUSE_W), Body(30, 0x6A5A8A));

    scoreTitle_ = &card.AddKeyLabel("scoreTitle", "LABEL_Run_Score", Line(400, 44), Body(34, 0x6A5A8A));
    scoreLabel = &card.AddLabel("scoreLabel", Line(472, 100), Body(96, 0x4A2C8A));
    highscoreLabel = &card.AddLabel("highscoreLabel", Line(545, 46), Body(36, 0xC77800));
    newBestLabel = &card.AddKeyLabel("newBestLabel", "LABEL_Run_NewBest", Line(592, 44), Body(32, 0x2E9E3A));

    // The reward row: coins (Level, Endless) or battle boxes (Battle), and gems.
    const ui::Layout rewardSide{.at = {-130, 650}, .size = {240, 80}, .anchor = {0.5f, 0}};
    // The coin group and the box group use the same layout, and Show activates exactly one of
    // them: boxes in Battle, coins otherwise.
    coinAnchor = &card.AddGroup("coinAnchor", rewardSide);
    coinIcon_ = &b.In(*coinAnchor).AddSprite("coin", "coin", {.at = {-80, 0}, .size = {70, 70}});
    coinLabel =
        &b.In(*coinAnchor).AddLabel("coinLabel", {.at = {40, 0}, .size = {170, 70}}, Body(48, 0xC77800));
    giftAnchor = &card.AddGroup("giftAnchor", rewardSide);
    b.In(*giftAnchor).AddSprite("box", "box_battle", {.at = {-80, 0}, .size = {80, 80}});
    giftLabel =
        &b.In(*giftAnchor).AddLabel("giftLabel", {.at = {40, 0}, .size = {170, 70}}, Body(48, 0x4A2C8A));
    // The gem group is needed in every mode, so it has no member of its own; only its label is
    // kept for Show to fill. The local reference is used again below for the entry animation.
    auto& gems = card.AddGroup("gemAnchor", {.at = {130, 650}, .size = {240, 80}, .anchor = {0.5f, 0}});
    b.In(gems).AddSprite("gem", "gem", {.at = {-80, 0}, .size = {70, 70}});
    gemLabel = &b.In(gems).AddLabel("gemLabel", {.at = {40, 0}, .size = {170, 70}}, Body(48, 0x2A7FC0));

    // The payout buttons: a small take-home run leads with Collect, a rich one with the video.
    const ui::ButtonStyle collectStyle{.face = "btn_green",
                                       .captionKey = "LABEL_Run_Collect",
                                       .fontSize = 42,
                                       .clickSound = SoundManager::BUTTON_CLICK};
    const ui::ButtonStyle doubleStyle{.face = "btn_yellow",
                                      .captionKey = "LABEL_Run_Double",
                                      .fontSize = 40,
                                      .clickSound = SoundManager::BUTTON_CLICK};
    const auto collect = [this] { ButtonGetRewardToReplay(); };
    const auto twice = [this] { ButtonAdsToReplay(); };
    // Both payout groups occupy the same place and hold the same two actions with the sizes
    // swapped. Their buttons also share handler names, so a name identifies one visible button
    // only because Show keeps a single group active.
    addCoinAnchor = &card.AddGroup("addCoinAnchor", Top(720, 240));
    const ui::UiBuild add = b.In(*addCoinAnchor);
    add.AddButton("ButtonGetRewardToReplay", collect, Line(60, 110, 420), collectStyle);
    // Working on a copy keeps the large button's style at its own font size.
    ui::ButtonStyle smallDouble = doubleStyle;
    smallDouble.fontSize = 32;
    add.AddButton("ButtonAdsToReplay", twice, Line(185, 84, 320), smallDouble);
    doubleCoinAnchor = &card.AddGroup("doubleCoinAnchor", Top(720, 240));
    const ui::UiBuild dbl = b.In(*doubleCoinAnchor);
    dbl.AddButton("ButtonAdsToReplay", twice, Line(60, 110, 420), doubleStyle);
    ui::ButtonStyle smallCollect = collectStyle;
    smallCollect.fontSize = 32;
    dbl.AddButton("ButtonGetRewardToReplay", collect, Line(185, 84, 320), smallCollect);
    // The video icon is added to the button, not to the anchor, so the list of children being
    // walked does not change. As returns null for a child that isn't a button, which skips it.
    for (ui::Widget* anchor : {addCoinAnchor, doubleCoinAnchor})
        for (const auto& child : anchor->Children())
            if (auto* button = As<ui::Button>(child.get()); button && button->handler == "ButtonAdsToReplay")
                ui::UiBuild(*button).AddSprite("video", "icon_video",
                                               {.at = {36, 0}, .size = {48, 48}, .anchor = {0, 0.5f}});

    // Leaving without the reward: the cross in the card's corner.
    card.AddButton("ButtonReplay", [this] { ButtonReplay(); },
                   {.at = {-16, 16}, .size = {84, 84}, .anchor = {1, 0}, .pivot = {1, 0}},
                   {.face = "icon_close", .clickSound = SoundManager::BUTTON_CLICK});

    // The banner row under the card: at most one of these shows.
    const ui::Layout banner{.at = {0, -10}, .size = {440, 96}, .anchor = {0.5f, 1}, .pivot = {0.5f, 1}};
    // slot holds the address of the panel's own button pointer, so one loop can create the three
    // banners and store each in its member.
    struct Banner {
        const char* handler;
        void (EndPanel::*onClick)();
        const char* face;
        const char* captionKey;
        ui::Button** slot;
    };
    const std::array<Banner, 3> banners{{
        {"BtnRate", &EndPanel::BtnRate, "btn_purple", "LABEL_Run_Rate", &rateusButton},
        {"ButtonGift", &EndPanel::ButtonGift, "btn_blue", "LABEL_Run_FreeGift", &giftButton},
        {"ButtonGacha", &EndPanel::ButtonGacha, "btn_red", "LABEL_Run_Prize", &gachaButton},
    }};
    // The member function pointer is copied into the lambda as fn. The banners array is local to
    // the constructor, so a captured reference to c would dangle by the time of a click.
    for (const Banner& c : banners)
        *c.slot = &b.AddButton(c.handler, [this, fn = c.onClick] { (this->*fn)(); }, banner,
                               {.face = c.face,
                                .captionKey = c.captionKey,
                                .fontSize = 36,
                                .clickSound = SoundManager::BUTTON_CLICK});
    // Sharing the result: in the card's top left corner, across from the cross.
    shareUI =
        &card.AddGroup("shareUI", {.at = {16, 16}, .size = {84, 84}, .anchor = {0, 0}, .pivot = {0, 0}});
    auto& share = b.In(*shareUI).AddButton("ButtonShareRun", [this] { ButtonShareRun(); }, {.size = {84, 84}},
                                           {.face = "btn_blue", .clickSound = SoundManager::BUTTON_CLICK});
    ui::UiBuild(share).AddSprite("icon", "icon_share", {.size = {52, 52}});

    // The board's coin balance where the board shows it, for a coin payout to fly into.
    coinCounter =
        &b.AddGroup("coinCounter", {.at = {474, 54}, .size = {196, 60}, .anchor = {0, 0}, .depth = 5});
    coinCounter->edge = Edge::Top;  // as the board's balance, at a tall window's top
    ui::UiBuild::Place(*coinCounter->Add<WalletPill>(ctx), {.size = {196, 60}});
    walletIcon_ = &b.In(*coinCounter).AddSprite("walletIcon", "coin", {.at = {-66, 0}, .size = {64, 64}});
    walletLabel =
        &b.In(*coinCounter)
             .AddLabel("walletLabel", {.at = {30, 0}, .size = {136, 48}},
                       {.fontSize = 34, .outlineWidth = 4, .outlineColor = gfx::Color{40, 24, 80, 255}});
    // The wallet figure's pop is kept apart from tweens_, because Show restarts everything in that
    // list and this one is not part of the card's entry.
    walletTween_ = std::make_unique<ui::UiTween>(*walletLabel, ui::UiTween::Property::Scale);
    walletTween_->from = {1.3f, 1.3f, 1};
    walletTween_->to = {1, 1, 1};
    walletTween_->duration = 0.2f;
    walletTween_->ease = Ease::OutQuad;
    bigCoinParticle = Add<PayoutCoinBurst>(ctx);
    bigCoinParticle->depth = 10;

    // Entry animations: the score and the rewards pop in after the card.
    for (ui::Widget* w : {static_cast<ui::Widget*>(scoreLabel), coinAnchor, giftAnchor, &gems}) {
        auto tween = std::make_unique<ui::UiTween>(*w, ui::UiTween::Property::Scale);
        tween->from = {0.3f, 0.3f, 1};
        tween->to = {1, 1, 1};
        tween->duration = 0.35f;
        tween->ease = Ease::OutBack;
        tweens_.push_back(std::move(tween));
    }
    // The rank and star pops also stay out of tweens_: they are restarted by Show's delayed rank
    // update, at the moment the new values appear.
    rankTween_ = std::make_unique<ui::UiTween>(*gameBattleLabel, ui::UiTween::Property::Scale);
    starTween_ = std::make_unique<ui::UiTween>(*gameBattleStarLabel, ui::UiTween::Property::Scale);
    for (ui::UiTween* t : {rankTween_.get(), starTween_.get()}) {
        t->from = {1.6f, 1.6f, 1};
        t->to = {1, 1, 1};
        t->duration = 0.3f;
        t->ease = Ease::OutBack;
    }

    // Both callbacks capture this, so the connection must not outlive the panel; it is handed to
    // Keep for that reason.
    Keep(ctx.Sdk().ConnectAdHandlers(
        static_cast<int>(AdType::EndDoubleReward), [this] { PlayAdsSuccess(); },
        [this] { PlayAdsFailure(); }));
    shareToast = Add<ui::Toast>(ctx, "shareToast");
    ui::UiBuild::Place(*shareToast,
                       {.at = {360, 1000}, .size = shareToast->size, .anchor = {0, 0}, .depth = 40});
    shareToast->SetActive(false);
    // The panel enters its slot while still building and then turns itself off, so others can
    // reach it through the host before the first Show. OnDestroy gives the slot back.
    host_.Register(&ScreenSlots::endPanel, this);
    SetActive(false);
}

void EndPanel::OnDestroy() {
    host_.Leave(&ScreenSlots::endPanel, this);
}

void EndPanel::Show(bool success) {
    // The prize and gift screens come back here with a plain Show(true): the card shows the run's
    // own result again, and the run's rank change, record and analytics happen only once.
    const bool again = shownOnce_;
    // The stored result replaces the argument: after a lost run, a later Show(true) still shows
    // the lost card.
    if (again) success = success_;
    shownOnce_ = true;
    success_ = success;
    leaving_ = false;
    // Timers from an earlier showing are stopped before new ones are added. Otherwise an old rank
    // update or banner step could run in the middle of this showing.
    for (TimerId id : showTimers_) StopTimer(id);
    showTimers_.clear();
    shareUI->SetActive(false);
    sharing_ = false;
    bigCoinParticle->Finish();
    pendingCoins_ = 0;
    // All three banners and the share button start hidden, so nothing from the previous showing
    // stays visible until the BANNER_DELAY timer decides anew.
    gachaButton->SetActive(false);
    rateusButton->SetActive(false);
    giftButton->SetActive(false);
    ui::Panel::Show();
    getReward = false;

    // The star widgets are destroyed before the list is cleared, since the list holds plain
    // pointers to them; clearing alone would leave the widgets in place.
    for (LevelStar* star : levelStars) star->Destroy();
    levelStars.clear();

    sound_.PlaySound(success ? "screenWin" : "screenFail", false);
    const std::string character = CharSprite(host_.CurrentCharacterIndex());
    modeMesh->spriteName = character;
    modeMeshFail->spriteName = character;

    LevelDataManager& ld = ctx_.levelData;
    const GameMode mode = ctx_.Run().currentGameMode;
    levelTipObj->SetActive(mode == GameMode::Level);
    endlessTipObj->SetActive(mode == GameMode::Endless);
    battleTipObj->SetActive(mode == GameMode::Battle);
    coinAnchor->SetActive(mode != GameMode::Battle);
    giftAnchor->SetActive(mode == GameMode::Battle);
    // Battle pays boxes, not coins: nothing flies into the wallet.
    coinCounter->SetActive(mode != GameMode::Battle);
    // Fills the wallet at once, so the card doesn't open with an old figure; afterwards Update
    // keeps it current.
    ShowWallet();
    // Only Endless has a best score; the Level and Battle views use the space for the character.
    highscoreLabel->SetActive(mode == GameMode::Endless);
    newBestLabel->SetActive(false);
    bool newRewardLater = false;
    switch (mode) {
        case GameMode::Level:
            if (success) {
                // One gem per follower plus one: three followers give 4 gems.
                rewardGem = static_cast<int>(ctx_.Run().followers.size()) + 1;
                gameLevelLabel->SetKey("LABEL_Level_Success");
                // The level was raised by the crossing: this names the one just won.
                if (!again) ctx_.Sdk().GameEvent("Level_" + std::to_string(ld.GameLevel() - 1) + "_Success");
            } else {
                gameLevelLabel->SetKey("LABEL_Level_Fail");
                if (!again) ctx_.Sdk().GameEvent("Level_" + std::to_string(ld.GameLevel()) + "_Fail");
            }
            successMesh->SetActive(success);
            failMesh->SetActive(!success);
            break;
        case GameMode::Endless:
            // Two gems on top of those counted in the run, so a run with 3 gives 5. A won Battle
            // uses the same sum.
            rewardGem = ctx_.Run().gameGem + 2;
            successMesh->SetActive(true);
            failMesh->SetActive(false);
            if (scores_.HasNewHighScore() && !again) {
                ctx_.Sdk().SendLeaderboard(ENDLESS_LEADERBOARD, scores_.Score());
                // The record is stored before the TOP line is written below, so that line already
                // shows the new best. On a repeated showing this block is skipped and the new-best
                // line stays hidden.
                scores_.UpdateHighScore(scores_.Score());
                newBestLabel->SetActive(true);
                newRewardLater = true;
            }
            highscoreLabel->SetText("TOP " + std::to_string(scores_.HighScore()));
            break;
        case GameMode::Battle: {
            // Runs before the star is added or taken, while the player data still holds the
            // standing from before this Battle. The timer below then refreshes the rank with the
            // change applied.
            ShowBattleRank();
            battleResultLabel->SetKey(success ? "LABEL_Run_Battle_Win" : "LABEL_Run_Battle_Lose");
            const int starsBefore = ld.PlayerBattleStarNum();
            if (success) {
                if (!again) ld.AddPlayerStar(1);
                rewardGift = 1;
                rewardGem = ctx_.Run().gameGem + 2;
                newRewardLater = true;
            } else {
                // A lost Battle costs one star and pays a fixed 2 gems and no box, whatever the
                // run's own gem count.
                if (!again) ld.AddPlayerStar(-1);
                rewardGem = 2;
                rewardGift = 0;
            }
            // The change is measured from the count before and after, so it reflects what
            // AddPlayerStar really did. A repeated showing keeps the stored value, because both
            // counts would then be equal and the result would be 0.
            if (!again) starChange_ = ld.PlayerBattleStarNum() - starsBefore;
            successMesh->SetActive(success);
            failMesh->SetActive(!success);
            giftLabel->SetText(std::to_string(rewardGift) + " x");
            // success is captured by value, as the callback runs long after Show has returned.
            // Only a win adds the level-up sound.
            showTimers_.push_back(DelayActoin(RANK_UPDATE_DELAY, [this, success] {
                RefreshBattleRank(true);
                rankTween_->Restart();
                starTween_->Restart();
                if (success) sound_.PlaySound("levelUp", false);
            }));
            break;
        }
    }
    // Only a new Endless record or a won Battle leads to the reward screen, and only on the first
    // showing. newReward may be null, in which case no timer is started.
    if (newRewardLater && newReward && !again)
        showTimers_.push_back(DelayActoin(NEW_REWARD_DELAY, [this] { newReward->Show(); }));

    scoreLabel->SetText(std::to_string(scores_.Score()));
    ShowBattleScores();
    ShowCause();
    // The choice rests on the run's gameCoin and not on rewardCoin, which is worked out only
    // further down. A count equal to DOUBLE_LAYOUT_COINS already gets the layout with the large
    // double button.
    const bool doubleLayout = ctx_.Run().gameCoin >= DOUBLE_LAYOUT_COINS;
    addCoinAnchor->SetActive(!doubleLayout);
    doubleCoinAnchor->SetActive(doubleLayout);
    gemLabel->SetText(std::to_string(rewardGem));
    // A tenth of a second of board income per point, in single precision as the board reckons it.
    const float income = static_cast<float>(ctx_.Merge().Income().GetCurrentRewardBySecond());
    // A score of 125 with an income of 3 gives 12.5 * 3 = 37.5, and the cast cuts it to 37. Single
    // precision keeps about seven digits, so very large payouts are rounded; switching to double
    // would change the amounts.
    const int64_t base = static_cast<int64_t>(static_cast<float>(scores_.Score()) * 0.1f * income);
    // The skill percentage works on the base after its fraction was cut. The sum is computed in
    // every mode, although Battle hides the coin group.
    rewardCoin = LevelDataManager::ApplyCoinPercent(
        base, LevelDataManager::CoinRewardPercent(ctx_.levelData.SkillCoinLevel()));
    coinLabel->SetText(MergeDataManager::GetPriceFormat(rewardCoin));
    for (auto& t : tweens_) t->Restart();

    // The banner row comes in once the card has settled.
    showTimers_.push_back(DelayActoin(BANNER_DELAY, [this] {
        UpdateRateBanner();
        UpdateAdsBanner();
        UpdateGiftBanner();
        UpdatePrizeBanner();
        BannerAnimFinish();
        ShowShareUI();
    }));
}

void EndPanel::Update(float) {
    if (IsShown()) ShowWallet();
}

EndPanel::View EndPanel::Shown() const {
    using ui::WidgetView;
    // Designated initialisers must follow the order in which View declares its fields, so a new
    // field needs the same position in both places. levelStars starts empty and is filled below,
    // as the number of stars varies.
    View v{
        .scoreLabel = WidgetView::Of(scoreLabel),
        .highscoreLabel = WidgetView::Of(highscoreLabel),
        .coinLabel = WidgetView::Of(coinLabel),
        .gemLabel = WidgetView::Of(gemLabel),
        .giftLabel = WidgetView::Of(giftLabel),
        .coinAnchor = WidgetView::Of(coinAnchor),
        .giftAnchor = WidgetView::Of(giftAnchor),
        .gameLevelLabel = WidgetView::Of(gameLevelLabel),
        .gameBattleLabel = WidgetView::Of(gameBattleLabel),
        .gameBattleStarLabel = WidgetView::Of(gameBattleStarLabel),
        .leveStarNumAnchor = WidgetView::Of(leveStarNumAnchor),
        .leveStarAnchor = WidgetView::Of(leveStarAnchor),
        .levelStars = {},
        .shareUI = WidgetView::Of(shareUI),
        .gachaButton = WidgetView::Of(gachaButton),
        .rateusButton = WidgetView::Of(rateusButton),
        .giftButton = WidgetView::Of(giftButton),
        .addCoinAnchor = WidgetView::Of(addCoinAnchor),
        .doubleCoinAnchor = WidgetView::Of(doubleCoinAnchor),
        .levelTipObj = WidgetView::Of(levelTipObj),
        .endlessTipObj = WidgetView::Of(endlessTipObj),
        .battleTipObj = WidgetView::Of(battleTipObj),
        .successMesh = WidgetView::Of(successMesh),
        .failMesh = WidgetView::Of(failMesh),
        .newBestLabel = WidgetView::Of(newBestLabel),
        .causeLabel = WidgetView::Of(causeLabel),
        .battleResultLabel = WidgetView::Of(battleResultLabel),
        .starChangeLabel = WidgetView::Of(starChangeLabel),
        .battleScoresObj = WidgetView::Of(battleScoresObj),
        .playerScoreIcon = WidgetView::Of(playerScoreIcon),
        .rivalScoreIcon = WidgetView::Of(rivalScoreIcon),
        .playerScoreLabel = WidgetView::Of(playerScoreLabel),
        .rivalScoreLabel = WidgetView::Of(rivalScoreLabel),
        .coinCounter = WidgetView::Of(coinCounter),
        .walletLabel = WidgetView::Of(walletLabel),
        .rewardCoin = WidgetView::Of(coinIcon_),
        .walletCoin = WidgetView::Of(walletIcon_),
        .coinsInFlight = bigCoinParticle->InFlight(),
        .coinPositions = bigCoinParticle->CoinPositions(),
    };
    // Each star is reported with its widget state and whether its starShow part is switched on.
    for (const LevelStar* star : levelStars)
        v.levelStars.push_back({WidgetView::Of(star), star->starShow->ActiveSelf()});
    return v;
}

// Adds nothing to the base class; the card's timers, flags and banners are reset by the next Show,
// not here.
void EndPanel::Hide() {
    ui::Panel::Hide();
}

}  // namespace mr

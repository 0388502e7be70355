/*
 * Runs the prize wheel from payment to payout. A gem spin is charged and started at once, while a
 * video spin starts only when the ad's reward calls PlayAdsSuccess. Both end in ResultCallback,
 * which pays the sector the wheel reports and opens the prize card. That callback is connected
 * only while the screen is active, so Busy blocks closing and further spins until the current one
 * is settled. Show and Hide also switch the board's level panel off and on.
 */
#include "screens/LuckyRollerPanel.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "merge/board/BoardBoosts.h"
#include "merge/board/BoardDrops.h"
#include "merge/board/BoardIncome.h"
#include "screens/ProgressionEffects.h"
#include "screens/TheLuckyRoller.h"
#include "screens/WheelPrizeCard.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr gfx::Color OUTLINE = gfx::Color::Hex(0x4A0E5C);
constexpr float WHEEL_Y = 640;
}  // namespace

LuckyRollerPanel::LuckyRollerPanel(GameContext& ctx) : ui::Panel(ctx, "LuckyRollerPanel"), ctx_(ctx) {
    depth = 90;  // in place of the board, under the dialogs and the settings
    ui::UiBuild b(*this);
    b.AddSprite("background", "bg_gacha", {.size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT}}).coversColumn =
        true;
    b.AddKeyLabel("title", "LABEL_Gacha_Title", {.at = {0, 90}, .size = {460, 80}, .anchor = {0.5f, 0}},
                  {.fontSize = 56, .outlineWidth = 5, .outlineColor = OUTLINE, .shadow = true});
    auto& close = b.AddButton("CloseGachaPanel", [this] { CloseGachaPanel(); },
                              {.at = {70, 90}, .size = {96, 96}, .anchor = {0, 0}},
                              {.face = "", .clickSound = "button"});
    close.AddIcon("icon_close", 96, 96);
    auto& gems =
        b.AddSprite("gemPlate", "prog_card", {.at = {0, 196}, .size = {200, 70}, .anchor = {0.5f, 0}});
    b.In(gems).AddSprite("gem", "gem", {.at = {-62, 0}, .size = {54, 54}});
    gemLabel = &b.In(gems).AddLabel("gemLabel", {.at = {24, 0}, .size = {120, 60}},
                                    {.fontSize = 36, .color = gfx::Color::Hex(0x4A0E5C)});

    b.AddSprite("wheelGlow", "light_rays", {.at = {360, WHEEL_Y}, .size = {720, 720}, .anchor = {0, 0}})
        .tint = {255, 255, 255, 150};
    luckyRoller = Add<TheLuckyRoller>(ctx_);
    ui::UiBuild::Place(*luckyRoller, {.at = {360, WHEEL_Y}, .size = {580, 580}, .anchor = {0, 0}});
    b.AddSprite("hub", "gacha_hub", {.at = {360, WHEEL_Y}, .size = {120, 120}, .anchor = {0, 0}});
    // The wheel's rim is 290 above its centre, at 640 - 290 = 350. The pointer is centred at 348,
    // so it straddles the rim at the top.
    b.AddSprite("pointer", "gacha_pointer",
                {.at = {360, WHEEL_Y - 292}, .size = {100, 100}, .anchor = {0, 0}});
    coinGetParticle = Add<BurstEffect>(ctx_, "coinGetParticle", std::vector<std::string>{"coin"}, 28);
    ui::UiBuild::Place(*coinGetParticle, {.at = {360, WHEEL_Y}, .size = {600, 600}, .anchor = {0, 0}});

    auto& byGem = b.AddButton("ButtonGachaByGem", [this] { ButtonGachaByGem(); },
                              {.at = {-170, 1060}, .size = {300, 116}, .anchor = {0.5f, 0}},
                              {.face = "anniu_orange", .clickSound = "button"});
    ui::UiBuild gem = b.In(byGem);
    gem.AddKeyLabel("caption", "LABEL_Gacha_Spin", {.at = {0, -22}, .size = {260, 50}},
                    {.fontSize = 38, .outlineWidth = 4, .outlineColor = gfx::Color::Hex(0x8A4B00)});
    gem.AddSprite("gem", "gem", {.at = {-34, 24}, .size = {44, 44}});
    gem.AddLabel("price", {.at = {20, 24}, .size = {80, 44}},
                 {.fontSize = 36, .outlineWidth = 3, .outlineColor = gfx::Color::Hex(0x8A4B00)})
        .SetText(std::to_string(SPIN_GEMS));
    auto& byAds = b.AddButton("ButtonGachaByAds", [this] { ButtonGachaByAds(); },
                              {.at = {170, 1060}, .size = {300, 116}, .anchor = {0.5f, 0}},
                              {.face = "anniu_play", .clickSound = "button"});
    ui::UiBuild ads = b.In(byAds);
    ads.AddKeyLabel("caption", "LABEL_Gacha_Spin", {.at = {0, -22}, .size = {260, 50}},
                    {.fontSize = 38, .outlineWidth = 4, .outlineColor = gfx::Color::Hex(0x1D7A10)});
    ads.AddSprite("video", "icon_video", {.at = {-50, 24}, .size = {48, 48}});
    ads.AddKeyLabel("free", "LABEL_Skill_Free", {.at = {20, 24}, .size = {110, 44}},
                    {.fontSize = 32, .outlineWidth = 3, .outlineColor = gfx::Color::Hex(0x1D7A10)});

    // Links the reward of this ad type to PlayAdsSuccess. ButtonGachaByAds only requests the video
    // and relies on this link to start the spin.
    adReward_ = std::make_unique<AdReward>(ctx_, AdType::LuckyRoller, [this] { PlayAdsSuccess(); });
    // The number passed by the event is ignored; RefreshGems reads the balance again, so the label
    // shows the stored amount.
    Listen(ctx_.Merge().Balances().onGemChanged, [this](int) { RefreshGems(); });
    ctx_.Host().Register(&ScreenSlots::luckyRollerPanel, this);
    SetActive(false);
    // Its header keeps to a tall window's top edge, its buttons to the bottom.
    ui::UiBuild::KeepRowsToEdges(*this);
}

LuckyRollerPanel::~LuckyRollerPanel() {
    // The game manager may be gone first when the scene is torn down.
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::luckyRollerPanel, this);
}

// The captions are looked up on every opening, so a language changed since the last visit is
// picked up here.
void LuckyRollerPanel::Show() {
    ui::Panel::Show();
    ctx_.Merge().Balances().ShowLevelPanel(false);
    ApplyFace();
    RefreshGems();
}

void LuckyRollerPanel::Hide() {
    ui::Panel::Hide();
    // The card is built beside this screen and not inside it, so hiding the panel would leave the
    // card standing.
    if (prizeCard && prizeCard->IsShown()) prizeCard->Hide();
    ctx_.Merge().Balances().ShowLevelPanel(true);
}

// Ties the wheel's result to the time the screen is active. A result reported while it is inactive
// reaches no one and pays nothing.
void LuckyRollerPanel::OnActiveChanged(bool active) {
    ui::Panel::OnActiveChanged(active);
    // The base class may report a change before the constructor has made the wheel; there is
    // nothing to connect to then.
    if (!luckyRoller) return;
    if (active)
        result_ =
            luckyRoller->resultCallback.Connect([this](int r, bool byAds) { ResultCallback(r, byAds); });
    else
        result_.Disconnect();
}

void LuckyRollerPanel::ApplyFace() {
    currentMaterials = ctx_.loc.IsChinese() ? "zh" : "en";
    // Captions follow the sector numbers, from Gacha_Sector_0 upwards. ResultCallback pays by the
    // same numbers, so reordering the prizes means changing the texts as well.
    for (int i = 0; i < TheLuckyRoller::SECTOR_COUNT; ++i)
        luckyRoller->captions[static_cast<size_t>(i)] = ctx_.loc.Get("Gacha_Sector_" + std::to_string(i));
}

void LuckyRollerPanel::RefreshGems() {
    gemLabel->SetText(MergeDataManager::GetPriceFormat(ctx_.mergeData.PlayerGem()));
}

bool LuckyRollerPanel::Busy() const {
    // A spin bought by video is on its way until the video reports back: the screen waits for it,
    // or the spin would be drawn on a wheel nobody looks at, and paid to no one.
    return luckyRoller->IsRolling() || ctx_.Sdk().Awaits(AdType::LuckyRoller);
}

void LuckyRollerPanel::CloseGachaPanel() {
    if (Busy()) {
        PlaySound("buttonWrong");
        return;
    }
    Hide();
    // Hide alone does not bring the board back. The slot can be empty, in which case the screen
    // just closes.
    if (IMergePanel* board = ctx_.Host().Screens().mergePanel) board->Show();
}

void LuckyRollerPanel::ButtonGachaByGem() {
    // Everything is checked before any gems are taken, so a refused press costs nothing. With 29
    // gems the spin is refused; with exactly 30 it goes ahead and leaves 0.
    if (ctx_.mergeData.PlayerGem() < SPIN_GEMS || Busy()) {
        PlaySound("buttonWrong");
        return;
    }
    ctx_.Merge().Balances().UpdateGem(-SPIN_GEMS);
    PlaySound("gachaButton");
    luckyRoller->StartMove(false);
}

void LuckyRollerPanel::ButtonGachaByAds() {
    if (Busy()) {
        PlaySound("buttonWrong");
        return;
    }
    SDKManager& sdk = ctx_.Sdk();
    sdk.GameEvent("AdsGacha");
    // Nothing rolls yet. Until the video reports back, Busy holds the screen through the SDK's
    // waiting state and not through the wheel.
    sdk.PlayVideoAd(AdType::LuckyRoller);
}

void LuckyRollerPanel::PlayAdsSuccess() {
    PlaySound("gachaButton");
    // The prize does not depend on how the spin was paid.
    luckyRoller->StartMove(false);
}

// Pays straight into the board's managers, then tells the player through the card. The second
// argument is ignored, as both kinds of spin pay the same.
void LuckyRollerPanel::ResultCallback(int result, bool) {
    // A number outside the wheel is dropped before the counters change, so it neither pays nor
    // counts as a payout.
    if (result < 0 || result >= TheLuckyRoller::SECTOR_COUNT) return;
    MergeManager& board = ctx_.Merge();
    ++payouts_;
    lastPrize_ = result;
    // Reset for every payout, so a boost or gem sector leaves 0 here and the card receives no
    // amount from an earlier spin.
    lastCoins_ = 0;
    switch (result) {
        case 0:
            board.Boosts().StartAutoMerge(PRIZE_BOOST_SECONDS);
            break;
        case 1:
            board.Drops().StartDrop4XFreeGift();
            break;
        case 2:
            board.Boosts().StartSpeedUp(PRIZE_BOOST_SECONDS);
            break;
        case 4:
            board.Balances().UpdateGem(PRIZE_GEMS);
            PlaySound("getBigGem");
            break;
        // Sector 3 and all sectors without a case of their own pay coins. At an income of 10 a
        // second, sector 3 gives 10 * 72000 = 720000 and the others 10 * 7200 = 72000.
        default: {
            // Seconds of the board's income, worked out in single precision as the income figure is.
            const float income = static_cast<float>(board.Income().GetCurrentRewardBySecond());
            const float seconds = static_cast<float>(result == 3 ? BIG_INCOME_SECONDS : SMALL_INCOME_SECONDS);
            // The cap keeps the product within what a 64-bit integer can hold, because converting
            // a larger float would be undefined. Single precision also rounds big prizes: above
            // 16777216 not every whole number can be represented.
            const float coins =
                std::min(income * seconds, static_cast<float>(std::numeric_limits<int64_t>::max() / 2));
            lastCoins_ = static_cast<int64_t>(coins);
            board.Balances().UpdateCoin(lastCoins_);
            coinGetParticle->Play();
            PlaySound("getBigCoin");
            break;
        }
    }
    // Opened last, when the prize is already paid, so the payout does not depend on the card. A
    // screen without a card still pays.
    if (prizeCard) prizeCard->Open(result, lastCoins_);
}

void LuckyRollerPanel::PlaySound(const std::string& name) const {
    ctx_.Sound().PlaySound(name);
}

LuckyRollerPanel::View LuckyRollerPanel::Shown() const {
    View v;
    v.gemLabel = ui::WidgetView::Of(gemLabel);
    // Without a card the view keeps its defaults: not shown, with empty text and icon.
    if (prizeCard) {
        v.prizeCardShown = prizeCard->IsShown();
        v.prizeCardText = prizeCard->Text();
        v.prizeCardIcon = prizeCard->Icon();
    }
    return v;
}

}  // namespace mr

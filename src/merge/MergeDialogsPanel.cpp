/*
 * Builds the merge screen's dialogs once, hidden, and runs what their buttons and reward videos
 * pay out. A Show method fills a dialog's figures and stores what it offers (offlineReward,
 * giftBox, speedUp5x, adsUpgradeLevel, tipPlaneLevelIndex), and the button or video handler that
 * comes later pays from those members, so a dialog has to be shown before its payout runs. A video
 * button merely requests its video; the reward arrives later through the handler that RegisterAds
 * tied to the same AdType. Payouts go through the parts of the MergeManager (balances, boosts,
 * drops, units, income). Dialogs open and close through Open and Close, which also hide and
 * restore the level panel.
 */
#include "merge/MergeDialogsPanel.h"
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
#include "gfx/Art.h"
#include "merge/FlyBox.h"
#include "merge/GiftBox.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergePlane.h"
#include "merge/MergeScreenControls.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "merge/UIMergePlaneItem.h"
#include "merge/board/BoardBoosts.h"
#include "merge/board/BoardDrops.h"
#include "merge/board/BoardIncome.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScrollView.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

// A float in its short form: 2.1, 3, 5.4.
std::string ShortFloat(float v) {
    char buf[32];
    // Seven significant digits hide the noise a float picks up when widened: 2.1f becomes
    // 2.0999999046 as a double and still prints as 2.1. The g format also drops trailing zeros, so
    // 3.0 prints as 3. From 10000000 up it would switch to exponent form, so this suits small
    // figures.
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// Coins bursting out of the screen's centre when a large coin reward lands.
class CoinBurst : public ui::Widget {
  public:
    static constexpr float kSeconds = 1.1f;
    explicit CoinBurst(GameContext& ctx) : ui::Widget(ctx, "bigCoinEffect") {
        // The widget covers the 720 x 1280 canvas from its top left corner, which makes the point
        // (360, 640) used in Draw the middle of the screen.
        size = {720, 1280};
        anchor = pivot = {0, 0};
        depth = 100;
        SetActive(false);
    }
    void Play() {
        time_ = 0;
        SetActive(true);
    }
    void Update(float) override {
        // Counts the engine's unscaled time instead of the dt passed in, so the length of the
        // burst does not follow the game's time scale. Play resets the clock, so a second reward
        // during a burst starts it over.
        time_ += static_cast<float>(scene_.engine.Time().unscaledDeltaTime);
        if (time_ >= kSeconds) SetActive(false);
    }
    void Draw(gfx::Canvas& c) override {
        const float t = std::min(time_ / kSeconds, 1.0f);
        // Fourteen coins at steps of 0.4488 radians make one full circle (14 x 0.4488 = 6.283).
        // The i % 3 term gives neighbours a reach of 0.6, 0.8 or 1.0, so at t = 1 they stand 312,
        // 396 or 480 pixels out. The 300 * t * t term pulls them all down as they spread.
        for (int i = 0; i < 14; ++i) {
            const float a = static_cast<float>(i) * 0.4488f;
            const float r = 60 + 420 * t * (0.6f + 0.4f * static_cast<float>(i % 3) / 2);
            const float x = 360 + r * std::cos(a), y = 640 + r * std::sin(a) + 300 * t * t;
            gfx::Art::Draw(c, "coin", x - 28, y - 28, 56, 56, 1 - t * t);
        }
    }

  private:
    float time_ = 0;
};

// --- small builders of the dialogs' widgets (positions from the parent's centre, y down)

ui::Label* AddLabel(GameContext& ctx, ui::Widget* parent, const std::string& name, float x, float y, float w,
                    float h, float font, const std::string& key = {}) {
    auto* l = parent->Add<ui::Label>(ctx, name);
    l->size = {w, h};
    l->localPosition = {x, y, 0};
    l->fontSize = font;
    // Body text is dark on the dialogs' light cards; figures that should stand out say so.
    l->color = gfx::Color::Hex(0x4A3B6B);
    // Without a key the label stays as created, and the Show method of its dialog fills it with
    // SetText.
    if (!key.empty()) l->SetKey(key);
    return l;
}

// A figure that stands out: coloured, with an outline.
ui::Label* Figure(ui::Label* l, gfx::Color color) {
    l->color = color;
    l->outlineWidth = 3;
    return l;
}

// A text-only button under the main one ("No, thanks").
ui::Button* Quiet(ui::Button* b) {
    b->Caption()->fontSize = 28;
    b->Caption()->color = gfx::Color::Hex(0x7A6A9A);
    b->Caption()->outlineWidth = 0;
    return b;
}

ui::Sprite* AddSprite(GameContext& ctx, ui::Widget* parent, const std::string& name,
                      const std::string& sprite, float x, float y, float w, float h) {
    auto* s = parent->Add<ui::Sprite>(ctx, name, sprite);
    s->size = {w, h};
    s->localPosition = {x, y, 0};
    return s;
}

ui::Widget* AddGroup(GameContext& ctx, ui::Widget* parent, const std::string& name, float x, float y, float w,
                     float h) {
    auto* g = parent->Add<ui::Widget>(ctx, name);
    g->size = {w, h};
    g->localPosition = {x, y, 0};
    return g;
}

ui::Button* AddButton(GameContext& ctx, ui::Widget* parent, const std::string& handler,
                      const std::string& face, const std::string& captionKey, float x, float y, float w,
                      float h, std::function<void()> fn) {
    auto* b = parent->Add<ui::Button>(ctx, handler, face);
    b->size = {w, h};
    b->localPosition = {x, y, 0};
    b->clickSound = "button";
    b->onClicked = std::move(fn);
    // The caption font is 42 % of the button's height, capped at 40: a 96-high button gets 40
    // (0.42 x 96 = 40.3), an 80-high one 33.6. With an empty key no caption is added here, so
    // Quiet, AddVideoButton and AddPriceButton, which use Caption() unchecked, must be given
    // buttons made with a key.
    if (!captionKey.empty()) b->AddCaption(captionKey, std::min(40.0f, h * 0.42f));
    return b;
}

// A video button: the caption beside the video icon.
ui::Button* AddVideoButton(GameContext& ctx, ui::Widget* parent, const std::string& handler,
                           const std::string& captionKey, float x, float y, float w,
                           std::function<void()> fn) {
    ui::Button* b = AddButton(ctx, parent, handler, "btn_yellow", captionKey, x, y, w, 96, std::move(fn));
    ui::Sprite* icon = b->AddIcon("icon_video", 56, 56);
    icon->anchor = {0, 0.5f};
    icon->localPosition = {44, 0, 0};
    // Narrows the caption and shifts it right to leave room for the icon at the left edge. On a
    // 440-wide button the caption is 330 wide around +36, so it spans -129 to 201, while the
    // button's left edge is at -220.
    b->Caption()->size.x = w - 110;
    b->Caption()->localPosition = {36, 0, 0};
    return b;
}

// A button with a price: the caption, then a currency icon and the figure.
ui::Button* AddPriceButton(GameContext& ctx, ui::Widget* parent, const std::string& handler,
                           const std::string& captionKey, const std::string& currency, ui::Label*& figure,
                           float x, float y, float w, std::function<void()> fn) {
    ui::Button* b = AddButton(ctx, parent, handler, "btn_blue", captionKey, x, y, w, 96, std::move(fn));
    // The three parts share the width as fractions of w. At w = 440 the caption takes -198 to 22,
    // the currency icon sits around 62 and the figure runs from about 79 to 211, inside the right
    // edge at 220. A change to one fraction has to leave room for the other two.
    b->Caption()->size.x = w * 0.5f;
    b->Caption()->localPosition = {-w * 0.2f, 0, 0};
    AddSprite(ctx, b, "currency", currency, w * 0.14f, 0, 46, 46);
    // Hands the price label back through the reference parameter. Callers with a fixed price set
    // its text once while building; the offline dialog keeps it in offlineGemLabel, because its
    // price changes with the game level.
    figure = Figure(AddLabel(ctx, b, "price", w * 0.33f, 0, w * 0.3f, 60, 36), gfx::Color::Hex(0xFFFFFF));
    return b;
}

// A close cross at the card's top right corner.
ui::Button* AddCloseCross(GameContext& ctx, ui::Widget* card, const std::string& handler,
                          std::function<void()> fn) {
    ui::Button* b = AddButton(ctx, card, handler, "btn_red", "", 0, 0, 84, 84, std::move(fn));
    // Replaces the centred placement AddButton gave it: with anchor and pivot both at the top
    // right, the offset (-14, 14) keeps the cross 14 pixels inside the card's corner whatever the
    // size of the card.
    b->anchor = {1, 0};
    b->pivot = {1, 0};
    b->localPosition = {-14, 14, 0};
    b->AddIcon("icon_close", 48, 48);
    return b;
}

// What MakeDialog returns: the panel is the part to show and hide, the card is the parent for the
// dialog's content. Both are plain pointers to widgets that were added to the widget tree, so
// dropping this struct does not remove them.
struct Dialog {
    ui::Panel* panel;
    ui::Widget* card;
};

// A hidden dialog: a dimmed full-screen panel that pops in, with a framed card and a title.
Dialog MakeDialog(GameContext& ctx, ui::Widget* parent, const std::string& name, float w, float h,
                  const std::string& titleKey, const std::string& frame = "panel_frame") {
    auto* p = parent->Add<ui::Panel>(ctx, name, /*isDialog=*/true);
    p->dim = true;
    p->openTween = true;
    p->SetActive(false);
    auto* card = AddSprite(ctx, p, "card", frame, 0, 0, w, h);
    card->raycastTarget = true;
    if (!titleKey.empty()) {
        // The title is 210 narrower than the card, which leaves 105 on each side. A close cross
        // takes 98 of that (84 wide plus its 14 margin), so a centred title does not run under it.
        ui::Label* title =
            Figure(AddLabel(ctx, card, "title", 0, 56, w - 210, 70, 48, titleKey), gfx::Color::Hex(0xFFFFFF));
        title->anchor = {0.5f, 0};
    }
    return {p, card};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Building

MergeDialogsPanel::MergeDialogsPanel(GameContext& ctx, MergePanel& panel)
    : ui::Widget(ctx, "MergeDialogs"), ctx_(ctx), panel_(panel) {
    size = {gfx::Canvas::kWidth, gfx::Canvas::kHeight};
    anchor = pivot = {0, 0};
    depth = kDepth;
    BuildOffline();
    BuildTicket();
    BuildAirDrop();
    BuildAdsUpgrade();
    BuildSpeedUp();
    BuildAotoMerge();
    BuildNewLevel();
    BuildNewPlane();
    BuildNewTheme();
    BuildShop();
    bigCoinEffect = Add<CoinBurst>(ctx);
    // Comes after the Build calls because the handlers read the panels those calls create. The
    // balance listeners below depend on the same order: RefreshShopIfOpen uses shopPanel without a
    // null check.
    RegisterAds();
    // The manager has to exist when this panel is constructed. These listeners are connected here
    // and nowhere else in the class, so a manager that appears later would not refresh an open
    // shop when coins or gems change.
    if (MergeManager* mm = ctx_.mergeManager) {
        Listen(mm->Balances().onCoinChanged, [this](int64_t) { RefreshShopIfOpen(); });
        Listen(mm->Balances().onGemChanged, [this](int) { RefreshShopIfOpen(); });
    }
}

// Clears the screen's pointer only while it still names this object; if another dialogs panel has
// been attached meanwhile, its registration must survive the end of this one. OnDestroy makes the
// same check.
MergeDialogsPanel::~MergeDialogsPanel() {
    if (panel_.dialogs == this) panel_.dialogs = nullptr;
}

// Adds the panel to the merge screen and publishes it as the screen's dialogs. The board reaches
// it through MergeBoardScreen::Dialogs(); a pressed air-drop box, for example, stays closed while
// that pointer is null. Attaching again replaces the pointer but does not remove the earlier
// panel.
MergeDialogsPanel* MergeDialogsPanel::Attach(GameContext& ctx, MergePanel& panel) {
    auto* d = panel.Add<MergeDialogsPanel>(ctx, panel);
    panel.dialogs = d;
    return d;
}

// Gives null for a null screen, for a screen with no dialogs, and for a screen whose dialogs are
// some other implementation of the interface, so callers need a single null test.
MergeDialogsPanel* MergeDialogsPanel::Of(MergePanel* panel) {
    return panel ? dynamic_cast<MergeDialogsPanel*>(panel->dialogs) : nullptr;
}

// The ad handlers capture this object, so they have to be taken back before it goes; a video
// finishing later would otherwise call into a destroyed panel. Each one is cleared by its type
// together with the token received for it. Emptying the list makes a second call harmless.
void MergeDialogsPanel::OnDestroy() {
    if (panel_.dialogs == this) panel_.dialogs = nullptr;
    if (SDKManager* sdk = ctx_.sdk)
        for (auto [type, token] : adTokens_) sdk->ClearAdHandlers(type, token);
    adTokens_.clear();
}

void MergeDialogsPanel::RegisterAds() {
    SDKManager* sdk = ctx_.sdk;
    if (!sdk) {
        ctx_.log.Warn("merge dialogs built without the ad facade; their videos cannot pay out");
        return;
    }
    // Wraps a member function for one ad type and keeps the token for OnDestroy. The handler
    // copies fn by value because it is called long after this lambda has gone. A new video button
    // with its own AdType needs a line below, or its video finishes without paying.
    auto reg = [&](AdType type, void (MergeDialogsPanel::*fn)()) {
        const int code = static_cast<int>(type);
        adTokens_.emplace_back(code, sdk->SetAdHandlers(code, [this, fn] { (this->*fn)(); }));
    };
    reg(AdType::OfflineTriple, &MergeDialogsPanel::OfflinePlayAdsSuccess);
    reg(AdType::MergeItem, &MergeDialogsPanel::UIMergePlaneItemPlayAdsSuccess);
    reg(AdType::SpeedUp, &MergeDialogsPanel::SpeedUpByAdsSuccess);
    reg(AdType::UpgradeChar, &MergeDialogsPanel::AdsUpgradeCharSuccess);
    reg(AdType::GetTicket, &MergeDialogsPanel::AdsToGetTicketSuccess);
    reg(AdType::NewLevel, &MergeDialogsPanel::NewLevelAdsSuccess);
    reg(AdType::NewPlane, &MergeDialogsPanel::NewPlaneAdsSuccess);
    reg(AdType::AirDrop, &MergeDialogsPanel::AdsAirDropSuccess);
    reg(AdType::AutoMerge, &MergeDialogsPanel::AotoMergeByAdsSuccess);
}

void MergeDialogsPanel::BuildOffline() {
    Dialog d = MakeDialog(ctx_, this, "offlinePanel", 620, 720, "Offline_Title");
    offlinePanel = d.panel;
    AddLabel(ctx_, d.card, "desc", 0, -170, 540, 60, 32, "Offline_Desc");
    AddSprite(ctx_, d.card, "offlineCoin", "coin", -130, -80, 90, 90);
    offlineRewardLabel =
        Figure(AddLabel(ctx_, d.card, "offlineRewardLabel", 50, -80, 300, 80, 60), gfx::Color::Hex(0xFFD84A));
    AddVideoButton(ctx_, d.card, "ButtonGetOfflineRewardByAds", "Offline_Triple", 0, 40, 440,
                   [this] { ButtonGetOfflineRewardByAds(); });
    AddPriceButton(ctx_, d.card, "ButtonGetOfflineRewardByGem", "Offline_Double", "gem", offlineGemLabel, 0,
                   150, 440, [this] { ButtonGetOfflineRewardByGem(); });
    // This dialog has no close cross: its plain way out is this button, which collects the single
    // reward. All three buttons lead to FinishOffline in the end, with the reward times one, two
    // or three.
    AddButton(ctx_, d.card, "CloseOfflinePanel", "btn_green", "Offline_Collect", 0, 262, 320, 80,
              [this] { CloseOfflinePanel(); });
}

void MergeDialogsPanel::BuildTicket() {
    Dialog d = MakeDialog(ctx_, this, "adsGetTicketPanel", 580, 560, "Ticket_Title");
    adsGetTicketPanel = d.panel;
    AddCloseCross(ctx_, d.card, "HideAdsGetTicketPanel", [this] { HideAdsGetTicketPanel(); });
    AddLabel(ctx_, d.card, "desc", 0, -140, 500, 60, 30, "Ticket_Desc");
    ticketIcon = AddSprite(ctx_, d.card, "ticketIcon", "juan", -60, -30, 140, 140);
    ticketNumLabel = AddLabel(ctx_, d.card, "ticketNumLabel", 90, -30, 160, 80, 56);
    AddVideoButton(ctx_, d.card, "ButtonAdsToGetTicket", "Ticket_Get", 0, 150, 420,
                   [this] { ButtonAdsToGetTicket(); });
}

void MergeDialogsPanel::BuildAirDrop() {
    Dialog d = MakeDialog(ctx_, this, "adsAirDropTipPanel", 600, 620, "AirDrop_Title", "panel_frame_orange");
    adsAirDropTipPanel = d.panel;
    AddCloseCross(ctx_, d.card, "HideAdsAirDropTipPanel", [this] { HideAdsAirDropTipPanel(); });
    // Builds one of the two video offers. Both stand in the same spot and their buttons call the
    // same handler, so the button does not say which reward is meant; speedUp5x, set when the
    // dialog is shown, decides that when the video has finished.
    auto offer = [&](const std::string& name, const std::string& icon, const std::string& key) {
        ui::Widget* g = AddGroup(ctx_, d.card, name, 0, 40, 560, 440);
        AddSprite(ctx_, g, "icon", icon, 0, -110, 170, 170);
        AddLabel(ctx_, g, "desc", 0, 20, 520, 60, 34, key);
        AddVideoButton(ctx_, g, "ButtonAdsAirDrop", "AirDrop_Get", 0, 140, 400,
                       [this] { ButtonAdsAirDrop(); });
        return g;
    };
    dropSpeedUp5x = offer("dropSpeedUp5x", "icon_speedup", "AirDrop_Speed5x");
    drop4xFreeGift = offer("drop4xFreeGift", "box_free", "AirDrop_4Gifts");
    dropNewGame = AddGroup(ctx_, d.card, "dropNewGame", 0, 40, 560, 440);
    dropNewGameIcon = AddSprite(ctx_, dropNewGame, "dropNewGameIcon", "icon_video", 0, -110, 170, 170);
    dropNewGameName = AddLabel(ctx_, dropNewGame, "dropNewGameName", 0, 20, 520, 60, 36);
    AddLabel(ctx_, dropNewGame, "reward", 0, 70, 520, 44, 28, "AirDrop_NewGameReward");
    AddButton(ctx_, dropNewGame, "ButtonNewGameAirDrop", "btn_green", "AirDrop_NewGameTry", 0, 150, 380, 96,
              [this] { ButtonNewGameAirDrop(); });
    // All three offers start hidden. ShowAdsAirDropTipPanel then sets the state of each one on
    // every path, so that exactly one of them is visible.
    dropSpeedUp5x->SetActive(false);
    drop4xFreeGift->SetActive(false);
    dropNewGame->SetActive(false);
}

void MergeDialogsPanel::BuildAdsUpgrade() {
    Dialog d = MakeDialog(ctx_, this, "adsUpgradeCharPanel", 620, 660, "Upgrade_Title");
    adsUpgradeCharPanel = d.panel;
    AddLabel(ctx_, d.card, "desc", 0, -160, 540, 56, 30, "Upgrade_Desc");
    upgradeFrontChar = AddSprite(ctx_, d.card, "upgradeFrontChar", "char_001", -160, -40, 170, 170);
    upgradeHindChar = AddSprite(ctx_, d.card, "upgradeHindChar", "char_003", 160, -40, 200, 200);
    AddLabel(ctx_, d.card, "arrow", 0, -40, 80, 80, 64)->SetText(">");
    upgradeFrontLevel = AddLabel(ctx_, d.card, "upgradeFrontLevel", -160, 70, 220, 50, 32);
    upgradeHindLevel = AddLabel(ctx_, d.card, "upgradeHindLevel", 160, 70, 220, 50, 32);
    AddVideoButton(ctx_, d.card, "ButtonAdsUpgradeChar", "Upgrade_Ads", 0, 160, 420,
                   [this] { ButtonAdsUpgradeChar(); });
    Quiet(AddButton(ctx_, d.card, "HideAdsUpgradePanel", "", "Upgrade_No", 0, 250, 400, 60,
                    [this] { HideAdsUpgradePanel(); }));
}

void MergeDialogsPanel::BuildSpeedUp() {
    Dialog d = MakeDialog(ctx_, this, "speedUpPanel", 600, 680, "SpeedUp_Title");
    speedUpPanel = d.panel;
    AddCloseCross(ctx_, d.card, "HideSpeedUpPanel", [this] { HideSpeedUpPanel(); });
    AddSprite(ctx_, d.card, "icon", "icon_speedup", 0, -150, 130, 130);
    AddLabel(ctx_, d.card, "desc", 0, -50, 520, 56, 30, "SpeedUp_Desc");
    speedUpTimeLabel = AddLabel(ctx_, d.card, "speedUpTimeLabel", 0, 10, 300, 60, 44);
    AddVideoButton(ctx_, d.card, "ButtonSpeedUpByAds", "SpeedUp_Ads", 0, 120, 420,
                   [this] { ButtonSpeedUpByAds(); });
    // The price is a constant, so its text is set once here and the label pointer is not kept in a
    // member.
    ui::Label* price = nullptr;
    AddPriceButton(ctx_, d.card, "ButtonSpeedUpByGem", "SpeedUp_Gem", "gem", price, 0, 230, 420,
                   [this] { ButtonSpeedUpByGem(); });
    price->SetText(std::to_string(kSpeedUpGems));
}

void MergeDialogsPanel::BuildAotoMerge() {
    Dialog d = MakeDialog(ctx_, this, "aotoMergePanel", 600, 680, "AutoMerge_Title");
    aotoMergePanel = d.panel;
    AddCloseCross(ctx_, d.card, "HideAotoMergePanel", [this] { HideAotoMergePanel(); });
    AddSprite(ctx_, d.card, "icon", "icon_automerge", 0, -150, 130, 130);
    AddLabel(ctx_, d.card, "desc", 0, -50, 520, 56, 30, "AutoMerge_Desc");
    aotoMergeTimeLabel = AddLabel(ctx_, d.card, "aotoMergeTimeLabel", 0, 10, 300, 60, 44);
    AddVideoButton(ctx_, d.card, "ButtonAotoMergeByAds", "AutoMerge_Ads", 0, 120, 420,
                   [this] { ButtonAotoMergeByAds(); });
    ui::Label* price = nullptr;
    AddPriceButton(ctx_, d.card, "ButtonAotoMergeByGem", "AutoMerge_Gem", "gem", price, 0, 230, 420,
                   [this] { ButtonAotoMergeByGem(); });
    price->SetText(std::to_string(kAutoMergeGems));
}

void MergeDialogsPanel::BuildNewLevel() {
    Dialog d = MakeDialog(ctx_, this, "tipNewLevel", 620, 680, "NewLevel_Title", "panel_frame_green");
    tipNewLevel = d.panel;
    AddSprite(ctx_, d.card, "rays", "light_rays", 0, -160, 300, 300);
    newLevelLabel =
        Figure(AddLabel(ctx_, d.card, "newLevelLabel", 0, -150, 200, 120, 96), gfx::Color::Hex(0xFFD84A));
    // Each reward is a column: its picture over its figure.
    auto reward = [&](ui::Widget* g, float x, const std::string& icon, const std::string& name,
                      const std::string& key = {}) {
        ui::Widget* column = AddGroup(ctx_, g, name + "Column", x, 0, 180, 150);
        AddSprite(ctx_, column, "icon", icon, 0, -30, 84, 84);
        return AddLabel(ctx_, column, name, 0, 45, 176, 50, 34, key);
    };
    // Two reward rows are built in the same place, one with three columns including the new place
    // and one with two. ShowNewLevelTip shows one of them, and the gem and coin figures are
    // written to both, so either can be shown without further work.
    levelRewardPlaceAnchor = AddGroup(ctx_, d.card, "levelRewardPlaceAnchor", 0, 30, 580, 150);
    reward(levelRewardPlaceAnchor, -190, "place", "newPlace", "NewLevel_NewPlace");
    rewardGemLabel1 = reward(levelRewardPlaceAnchor, 0, "gem", "rewardGemLabel1");
    rewardCoinLabel1 = reward(levelRewardPlaceAnchor, 190, "coin", "rewardCoinLabel1");
    levelRewardNoPlaceAnchor = AddGroup(ctx_, d.card, "levelRewardNoPlaceAnchor", 0, 30, 580, 150);
    rewardGemLabel2 = reward(levelRewardNoPlaceAnchor, -100, "gem", "rewardGemLabel2");
    rewardCoinLabel2 = reward(levelRewardNoPlaceAnchor, 100, "coin", "rewardCoinLabel2");
    // The video button and the claim button share the same position and must not be active
    // together. ShowNewLevelTip shows either the video button with the quiet skip button below it,
    // or the claim button alone. Claim and skip run the same handler and pay the same.
    newLevelAdsButton = AddVideoButton(ctx_, d.card, "ButtonNewLevelAds", "NewLevel_Ads", 0, 180, 440,
                                       [this] { ButtonNewLevelAds(); });
    newLevelButton = AddButton(ctx_, d.card, "ButtonCloseNewLevelTip", "btn_green", "Common_Claim", 0, 180,
                               360, 96, [this] { ButtonCloseNewLevelTip(); });
    newLevelSkipButton = Quiet(AddButton(ctx_, d.card, "ButtonCloseNewLevelTip", "", "Common_NoThanks", 0,
                                         275, 360, 60, [this] { ButtonCloseNewLevelTip(); }));
}

void MergeDialogsPanel::BuildNewPlane() {
    Dialog d = MakeDialog(ctx_, this, "tipNewPlane", 620, 760, "NewChar_Title", "panel_frame_green");
    tipNewPlane = d.panel;
    AddSprite(ctx_, d.card, "rays", "light_rays", 0, -170, 340, 340);
    tipNewPlaneMesh = AddSprite(ctx_, d.card, "tipNewPlaneMesh", "char_001", 0, -170, 230, 230);
    tipNewPlaneName = AddLabel(ctx_, d.card, "tipNewPlaneName", 0, -30, 520, 50, 34, "NewChar_Unlocked");
    tipNewPlaneSkillUpNum = Figure(AddLabel(ctx_, d.card, "tipNewPlaneSkillUpNum", 0, 30, 520, 50, 34),
                                   gfx::Color::Hex(0x7FE3FF));
    tipNewPlaneSkillSpeed = AddLabel(ctx_, d.card, "tipNewPlaneSkillSpeed", 0, 80, 520, 44, 28);
    tipNewPlaneSkillCoinAdd = AddLabel(ctx_, d.card, "tipNewPlaneSkillCoinAdd", 0, 124, 520, 44, 28);
    tipNewPlaneAdsButton = AddVideoButton(ctx_, d.card, "ButtonNewPlaneAds", "NewChar_Ads", 0, 220, 460,
                                          [this] { ButtonNewPlaneAds(); });
    tipNewPlaneButton = AddButton(ctx_, d.card, "ButtonCloseNewPlaneTip", "btn_green", "Common_Claim", 0, 220,
                                  360, 96, [this] { ButtonCloseNewPlaneTip(); });
    tipNewPlaneSkipButton = AddButton(ctx_, d.card, "ButtonCloseNewPlaneTip", "", "Common_NoThanks", 0, 320,
                                      360, 60, [this] { ButtonCloseNewPlaneTip(); });
    Quiet(tipNewPlaneSkipButton);
}

void MergeDialogsPanel::BuildNewTheme() {
    Dialog d = MakeDialog(ctx_, this, "newThemeTipPanel", 620, 640, "NewTheme_Title", "panel_frame_orange");
    newThemeTipPanel = d.panel;
    AddCloseCross(ctx_, d.card, "ButtonCloseNewThemePanel", [this] { ButtonCloseNewThemePanel(); });
    newThemeIcon = AddSprite(ctx_, d.card, "newThemeIcon", "theme_Snow", 0, -40, 420, 300);
    AddButton(ctx_, d.card, "ButtonStartGameByNewTheme", "btn_green", "NewTheme_Play", 0, 210, 380, 96,
              [this] { ButtonStartGameByNewTheme(); });
}

void MergeDialogsPanel::BuildShop() {
    Dialog d = MakeDialog(ctx_, this, "shopPanel", 680, 1040, "Shop_Title");
    shopPanel = d.panel;
    AddCloseCross(ctx_, d.card, "ButtonCloseShopPanel", [this] { ButtonCloseShopPanel(); });
    shopScrollView = d.card->Add<ui::ScrollView>(ctx_, "shopScrollView");
    shopScrollView->size = {UIMergePlaneItem::kRowWidth, kShopRowStep * 6.5f};
    shopScrollView->localPosition = {0, 50, 0};
}

// ---------------------------------------------------------------------------------------------
// Shared frame and helpers

MergeManager* MergeDialogsPanel::Manager() const {
    return ctx_.mergeManager;
}

void MergeDialogsPanel::Open(ui::Panel* dialog) {
    // Shown again while open: put it back on top and replay its tween.
    dialog->Show();
    // The level panel is hidden while a dialog is up, and Close brings it back without looking for
    // other open dialogs. When one dialog follows another, the first has to be closed before the
    // next is opened, or the level panel would end up showing.
    if (MergeManager* mm = Manager()) mm->Balances().ShowLevelPanel(false);
}

void MergeDialogsPanel::Close(ui::Panel* dialog) {
    dialog->Hide();
    if (MergeManager* mm = Manager()) mm->Balances().ShowLevelPanel(true);
}

bool MergeDialogsPanel::IsAnyBoardDialogOpen() const {
    for (const ui::Panel* p : {offlinePanel, tipNewPlane, tipNewLevel, shopPanel, speedUpPanel,
                               adsUpgradeCharPanel, adsGetTicketPanel, adsAirDropTipPanel, aotoMergePanel})
        if (p && p->IsShown()) return true;
    return false;
}

void MergeDialogsPanel::PlaySound(const std::string& name) const {
    // A scene can run without the sound manager; the effect then goes straight to the platform's
    // audio at volume 1. With neither present the call does nothing.
    if (ctx_.soundManager)
        ctx_.soundManager->PlaySound(name);
    else if (ctx_.platform.audio)
        ctx_.platform.audio->PlayEffect(name, 1);
}

void MergeDialogsPanel::GameEvent(const std::string& key) const {
    if (ctx_.sdk) ctx_.sdk->GameEvent(key);
}

void MergeDialogsPanel::PlayVideoAd(AdType type) const {
    // Without the ad facade the request is dropped and no success handler follows, so the dialog
    // simply stays as it is. Nothing may be paid from here, since this call only asks for the
    // video.
    if (ctx_.sdk) ctx_.sdk->PlayVideoAd(type);
}

void MergeDialogsPanel::ShowToast(const std::string& key) {
    // Prefers a toast that already exists in the UI tree under this name and leaves its placement
    // alone. Only when there is none does the panel make its own, at depth 200 so that it lies
    // over the coin burst at 100. The search is skipped once toast_ is set.
    if (!toast_ && ctx_.ui)
        if (auto* existing = dynamic_cast<ui::Toast*>(ctx_.ui->Find("toastTip"))) toast_ = existing;
    if (!toast_) {
        toast_ = Add<ui::Toast>(ctx_);
        toast_->depth = 200;
        toast_->localPosition = {360, 760, 0};
        toast_->anchor = {0, 0};
    }
    toast_->ShowKey(key);
}

std::string MergeDialogsPanel::MinutesSeconds(int seconds) {
    // A negative count is shown as 00:00. Minutes are not folded into hours: 75 seconds give 01:15
    // and 3725 seconds give 62:05.
    seconds = std::max(0, seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d:%02d", seconds / 60, seconds % 60);
    return buf;
}

// ---------------------------------------------------------------------------------------------
// Offline earnings

void MergeDialogsPanel::ShowOfflinePanel(double minutes) {
    MergeManager* mm = Manager();
    if (adsAirDropTipPanel->IsShown()) {
        // The reward is not kept for later; let the board carry on as after any offline dialog.
        if (mm) mm->Income().isShowingOffline = false;
        return;
    }
    Open(offlinePanel);
    // Time away counts up to kOfflineMaxMinutes. The result is kept in offlineReward, and all
    // three ways to collect pay from that stored figure, so income that changes while the dialog
    // is open does not alter what was promised.
    offlineReward = mm ? mm->Income().GetOfflineReward(std::min(minutes, kOfflineMaxMinutes)) : 0;
    offlineRewardLabel->SetText(MergeDataManager::GetPriceFormat(offlineReward));
    const int gameLevel = ctx_.levelData.GameLevel();
    // The gem price rises by 5 for each ten game levels, by integer division: levels 0 to 9 cost
    // 5, level 25 costs 5 + 5 * 2 = 15, and from level 30 on it stays at 20. The stored value is
    // also what the button later charges, so label and charge agree.
    offlineNeedGem = std::min(20, 5 + 5 * (std::max(0, gameLevel) / 10));
    offlineGemLabel->SetText("x " + std::to_string(offlineNeedGem));
}

// The shared end of the offline dialog, given the final amount of coins. The panel is closed
// first, which is what makes a video result that arrives afterwards fail its IsShown test. Without
// a manager the dialog closes and nothing is paid. Clearing isShowingOffline lets the board carry
// on.
void MergeDialogsPanel::FinishOffline(int64_t coins) {
    Close(offlinePanel);
    MergeManager* mm = Manager();
    if (!mm) return;
    mm->Income().isShowingOffline = false;
    mm->Balances().UpdateCoin(coins);
    mm->Balances().ShowLevelPanel(true);
    PlaySound("watchAdsToCoin");
    if (auto* burst = dynamic_cast<CoinBurst*>(bigCoinEffect)) burst->Play();
    // While the merge tutorial is unfinished its pointing hand has to be shown again once this
    // dialog is out of the way.
    if (mm->Context().tutorial && !mm->Context().tutorial->IsMergeTutorialEnd())
        mm->Context().tutorial->ShowMergeTutorialHand(true);
}

void MergeDialogsPanel::CloseOfflinePanel() {
    FinishOffline(offlineReward);
}

void MergeDialogsPanel::ButtonGetOfflineRewardByGem() {
    MergeManager* mm = Manager();
    if (!mm || ctx_.mergeData.PlayerGem() < offlineNeedGem) {
        PlaySound("buttonWrong");
        return;
    }
    mm->Balances().UpdateGem(-offlineNeedGem);
    // The gems are taken before the doubled reward is paid, and the balance was checked above, so
    // a player who is short loses nothing. The product goes through SatMul because overflow in a
    // plain int64_t multiplication is undefined behaviour.
    FinishOffline(SatMul(offlineReward, 2));
}

void MergeDialogsPanel::ButtonGetOfflineRewardByAds() {
    PlayVideoAd(AdType::OfflineTriple);
    GameEvent("AdsGetOfflineCoin");
}

void MergeDialogsPanel::OfflinePlayAdsSuccess() {
    // A late video result must not pay a dialog that was already closed another way.
    if (!offlinePanel->IsShown()) return;
    // FinishOffline closes the panel, so if the same video result is reported twice the second
    // report stops at the test above and the tripled reward is paid once per showing.
    FinishOffline(SatMul(offlineReward, 3));
    GameEvent("AdsGetOfflineCoinSuccess");
}

// ---------------------------------------------------------------------------------------------
// Tickets

void MergeDialogsPanel::ShowAdsGetTicketPanel(bool isEndless) {
    // Remembers which mode the tickets are for; AdsToGetTicketSuccess reads it when the video is
    // over.
    isEndlessTicket = isEndless;
    Open(adsGetTicketPanel);
    ticketIcon->spriteName = isEndless ? "juan" : "juan_battle";
    // These figures are literals, while the payout uses the ENDLESS_MAX_PLAY_NUM and
    // BATTLE_MAX_PLAY_NUM constants. Whoever changes those constants has to change the text here
    // as well.
    ticketNumLabel->SetText(isEndless ? "x 3" : "x 5");
}

void MergeDialogsPanel::HideAdsGetTicketPanel() {
    Close(adsGetTicketPanel);
}

void MergeDialogsPanel::ButtonAdsToGetTicket() {
    PlayVideoAd(AdType::GetTicket);
    GameEvent("AdsGetTicket");
}

void MergeDialogsPanel::AdsToGetTicketSuccess() {
    GameEvent("AdsGetTicketSuccess");
    Close(adsGetTicketPanel);
    LevelDataManager& ld = ctx_.levelData;
    // Sets the day's plays to the maximum instead of adding to what is left: a player with one
    // play remaining ends at the maximum, not above it, and a repeated result changes nothing.
    if (isEndlessTicket)
        ld.SetTodayEndlessPlayNum(LevelDataManager::ENDLESS_MAX_PLAY_NUM);
    else
        ld.SetTodayBattlePlayNum(LevelDataManager::BATTLE_MAX_PLAY_NUM);
    // Both labels are rewritten although one counter changed, because the screen takes the two
    // texts together. Each has the form plays left, slash, maximum.
    panel_.SetPlayNumLabels(std::to_string(ld.TodayEndlessPlayNum()) + "/" +
                                std::to_string(LevelDataManager::ENDLESS_MAX_PLAY_NUM),
                            std::to_string(ld.TodayBattlePlayNum()) + "/" +
                                std::to_string(LevelDataManager::BATTLE_MAX_PLAY_NUM));
}

// ---------------------------------------------------------------------------------------------
// Air drop

GiftBox* MergeDialogsPanel::LiveGiftBox() const {
    // giftBox may point to a box that no longer exists: the air drop's timer keeps running while
    // the offer is open and can remove the box before the player answers. The pointer is therefore
    // only compared with the boxes that the air drop and the places hold now, and is returned only
    // on a match.
    if (!giftBox) return nullptr;
    // The order of these tests matters. Comparing with flyBox->box first proves the box is still
    // held, and only then may IsDestroying be called on it.
    if (panel_.flyBox && panel_.flyBox->box == giftBox && !giftBox->IsDestroying()) return giftBox;
    for (ParkingPlace* p : panel_.places)
        if (p->GetBox() == giftBox) return giftBox;
    return nullptr;
}

std::string MergeDialogsPanel::NewGameUrl(int game) const {
    std::string url = ctx_.prefs.GetString(KEY_NEW_GAME_URL[game], "");
    // Only web addresses are opened: a stored text is not trusted to name anything else.
    if (!url.empty() && url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) {
        ctx_.log.Warn(std::string(KEY_NEW_GAME_URL[game]) +
                      " is not a web address; that game is not promoted");
        url.clear();
    }
    return url;
}

void MergeDialogsPanel::ShowAdsAirDropTipPanel(GiftBox* box) {
    giftBox = box;
    Open(adsAirDropTipPanel);
    FlyBox* fly = panel_.flyBox;
    // Hides the carrier but does not end the crossing: isFly stays true until the offer is
    // answered or the timer runs out, which is why both endings of this dialog call DirectStopFly.
    if (fly && fly->IsFlying()) fly->HideFly();

    MergeDataManager& md = ctx_.mergeData;
    auto& gms = ctx_.process.Get<GameManagerStatics>();
    GameManager* gm = ctx_.gameManager;
    // The promoted games in their order: downloaded flag, icon, name key. A game is offered only
    // when its store link is set (none is by default).
    struct Promo {
        bool downloaded;
        const char* icon;
        const char* nameKey;
    };
    // Without a game manager all three flags read as not downloaded, so the choice then rests on
    // the stored links alone.
    const Promo promos[3] = {{gm && gm->HasDownLoadVarnoly(), "varnoly", "NewGame_Name_1"},
                             {gm && gm->HasDownLoadOsquen(), "osquen", "NewGame_Name_2"},
                             {gm && gm->HasDownLoadKeltrim(), "dribbet", "NewGame_Name_3"}};
    // Takes the first game in order that is not downloaded and has a usable link; the loop ends as
    // soon as chosen is set. A value of -1 means there is nothing to promote.
    int chosen = -1;
    for (int i = 0; i < 3 && chosen < 0; ++i)
        if (!promos[i].downloaded && !NewGameUrl(i).empty()) chosen = i;
    // A promotion needs two earlier ordinary offers, since the counter goes up only in the branch
    // below, and it is shown once while HasShowDownLoadNewGame stays set. The random draw comes
    // last, so it is made only when the other conditions hold; with draws of 0 to 9 it passes 8
    // times in 10.
    const bool promote = chosen >= 0 && md.SHOW_AIR_DROP_TIMES >= 2 && !gms.HasShowDownLoadNewGame &&
                         ctx_.random.Below(10) <= 7;
    if (!promote) {
        dropNewGame->SetActive(false);
        ++md.SHOW_AIR_DROP_TIMES;
        MergeManager* mm = Manager();
        // Gift boxes need room, so with fewer than two empty places the offer is the speed-up.
        // Otherwise a draw of 8 or 9 out of 0 to 9 chooses the speed-up and the rest choose the
        // four gifts. The missing manager is tested first, so mm is not used when null.
        const bool fewEmpty = !mm || mm->Units().GetEmptyPlaceNum() < 2;
        speedUp5x = fewEmpty || ctx_.random.Below(10) > 7;
        dropSpeedUp5x->SetActive(speedUp5x);
        drop4xFreeGift->SetActive(!speedUp5x);
        return;
    }
    gms.HasShowDownLoadNewGame = true;
    const Promo& p = promos[chosen];
    newGameIconName = p.icon;
    newGameName = ctx_.loc.Get(p.nameKey);
    // Kept until the player presses the button; ButtonNewGameAirDrop opens this stored address and
    // does not choose again.
    newGameUrl = NewGameUrl(chosen);
    gms.HasDownLoadNewGameType = chosen;
    // The art has no pictures of other games; their icon falls back to a neutral one.
    dropNewGameIcon->spriteName = gfx::Art::Has(newGameIconName) ? newGameIconName : "icon_video";
    dropNewGameName->SetText(newGameName);
    dropSpeedUp5x->SetActive(false);
    drop4xFreeGift->SetActive(false);
    dropNewGame->SetActive(true);
}

void MergeDialogsPanel::ButtonAdsAirDrop() {
    PlayVideoAd(AdType::AirDrop);
    GameEvent("AdsAirDrop");
}

void MergeDialogsPanel::AdsAirDropSuccess() {
    if (!adsAirDropTipPanel->IsShown()) return;
    GameEvent("AdsAirDropSuccess");
    // The box is removed in either case, since the video has paid for its content. LiveGiftBox
    // gives null if the timer already took it, and the reward is still granted below.
    if (GiftBox* box = LiveGiftBox()) box->Destroy();
    giftBox = nullptr;
    // Passing true leaves the air-drop flag set for the reward that starts next, whereas refusing
    // the offer passes false.
    if (panel_.flyBox && panel_.flyBox->IsFlying()) panel_.flyBox->DirectStopFly(true);
    if (MergeManager* mm = Manager()) {
        if (speedUp5x)
            mm->Boosts().StartSpeedUp5X();
        else
            mm->Drops().StartDrop4XFreeGift();
    }
    Close(adsAirDropTipPanel);
}

void MergeDialogsPanel::ButtonNewGameAirDrop() {
    auto& gms = ctx_.process.Get<GameManagerStatics>();
    // Lets the first press through and ignores later ones, so tapping twice does not open the link
    // twice. The flag belongs to the process statics, not to this dialog, and is not reset here.
    if (gms.HasDownLoadNewGame) return;
    gms.HasDownLoadNewGame = true;
    gms.IsDownLoadingNewGame = true;
    if (ctx_.sdk)
        ctx_.sdk->OpenNewGame(newGameUrl);
    else
        ctx_.platform.openUrl(newGameUrl);
    DelayActoin(kNewGameCloseDelay, [this] {
        // The player may have used the close cross during the delay, so the dialog is closed only
        // if it is still shown.
        if (adsAirDropTipPanel->IsShown()) HideAdsAirDropTipPanel();
    });
}

void MergeDialogsPanel::HideAdsAirDropTipPanel() {
    Close(adsAirDropTipPanel);
    if (GiftBox* box = LiveGiftBox()) box->Destroy();
    giftBox = nullptr;
    if (panel_.flyBox && panel_.flyBox->IsFlying()) panel_.flyBox->DirectStopFly(false);
    // DirectStopFly returns at once when no crossing is in progress, for example after the timer
    // ran out, so the flag is cleared here as well to cover that case.
    ctx_.mergeData.IS_AIR_DROP_EFFECT = false;
}

// ---------------------------------------------------------------------------------------------
// Ad upgrade

void MergeDialogsPanel::ShowAdsUpgradePanel(int itemLevel) {
    adsUpgradeLevel = std::clamp(itemLevel, 1, MergeDataManager::UnlockPlaneMaxLevel);
    Open(adsUpgradeCharPanel);
    // The picture promises a unit two levels higher, capped at the top level. This has to match
    // CheckAndSpawnNewPlane, which adds the same 2 to a box bought with adsUpgrade: level 5 shows
    // 7 and delivers 7, and the top level shows itself.
    const int hind = std::min(adsUpgradeLevel + 2, MergeDataManager::UnlockPlaneMaxLevel);
    upgradeFrontChar->spriteName = "char_" + CharacterId(adsUpgradeLevel);
    upgradeHindChar->spriteName = "char_" + CharacterId(hind);
    upgradeFrontLevel->SetText(ctx_.loc.Get("LABEL_Grade") + std::to_string(adsUpgradeLevel));
    upgradeHindLevel->SetText(ctx_.loc.Get("LABEL_Grade") + std::to_string(hind));
}

void MergeDialogsPanel::HideAdsUpgradePanel() {
    Close(adsUpgradeCharPanel);
    // Declining the video does not cancel the purchase: the player gets the plain unit of the
    // level asked for, at its normal price. The checks for a free place and for the balance are
    // made inside the call.
    CheckAndSpawnNewPlane(adsUpgradeLevel, false, false);
    UpdatePlaneItems();
}

void MergeDialogsPanel::ButtonAdsUpgradeChar() {
    PlayVideoAd(AdType::UpgradeChar);
    GameEvent("AdsUpgradeChar");
}

void MergeDialogsPanel::AdsUpgradeCharSuccess() {
    if (!adsUpgradeCharPanel->IsShown()) return;
    GameEvent("AdsUpgradeCharSuccess");
    Close(adsUpgradeCharPanel);
    // The video raises the level of the box and does not replace the payment:
    // CheckAndSpawnNewPlane still charges the price of adsUpgradeLevel. The panel is closed first,
    // so a repeated result stops at the test above.
    CheckAndSpawnNewPlane(adsUpgradeLevel, true, true);
    UpdatePlaneItems();
}

// ---------------------------------------------------------------------------------------------
// Speed-up and auto-merge

void MergeDialogsPanel::ShowSpeedUpPanel() {
    Open(speedUpPanel);
    UpdateSpeedUpTime();
}

void MergeDialogsPanel::UpdateSpeedUpTime() {
    const int left = ctx_.mergeData.COIN_SPEED_UP;
    // The dialog and the board's button show the same time differently: with 90 seconds left the
    // dialog reads 90s and the button 01:30.
    speedUpTimeLabel->SetText(std::to_string(left) + "s");
    if (left <= 0) {
        speedUpButtonTimeText = "2x";
        speedUpButtonTimeVisible = false;
    } else {
        speedUpButtonTimeText = MinutesSeconds(left);
        speedUpButtonTimeVisible = true;
    }
    // The button's label is optional. Its text and visibility are kept in members in any case, so
    // the state is there even when no label is connected.
    if (speedUpButtonTimeLabel) {
        speedUpButtonTimeLabel->SetText(speedUpButtonTimeText);
        speedUpButtonTimeLabel->SetActive(speedUpButtonTimeVisible);
    }
}

void MergeDialogsPanel::ButtonSpeedUpByGem() {
    MergeManager* mm = Manager();
    if (!mm || ctx_.mergeData.PlayerGem() < kSpeedUpGems) {
        PlaySound("buttonWrong");
        return;
    }
    // The charge uses the constant that BuildSpeedUp wrote on the button. The dialog stays open
    // after the purchase, so the player can buy again.
    mm->Balances().UpdateGem(-kSpeedUpGems);
    mm->Boosts().StartSpeedUp(kBoostSeconds);
}

void MergeDialogsPanel::ButtonSpeedUpByAds() {
    PlayVideoAd(AdType::SpeedUp);
    GameEvent("AdsSpeedup");
}

void MergeDialogsPanel::SpeedUpByAdsSuccess() {
    GameEvent("AdsSpeedupSuccess");
    PlaySound("coin");
    // There is no test for an open dialog here: the boost does not depend on anything the dialog
    // stored, so a player who closed it during the video still receives the time.
    if (MergeManager* mm = Manager()) mm->Boosts().StartSpeedUp(kBoostSeconds);
}

void MergeDialogsPanel::HideSpeedUpPanel() {
    Close(speedUpPanel);
}

void MergeDialogsPanel::ShowAotoMergePanel() {
    Open(aotoMergePanel);
    UpdateAotoMergeTime();
}

void MergeDialogsPanel::UpdateAotoMergeTime() {
    const int left = ctx_.mergeData.PLANE_AUTO_MERGE;
    // Unlike the speed-up dialog, this one shows its remaining time as minutes and seconds, the
    // same text as the button, and falls back to 0s at the end.
    if (left <= 0) {
        aotoMergeButtonTimeText = "Auto";
        aotoMergeButtonTimeVisible = false;
        aotoMergeTimeLabel->SetText("0s");
    } else {
        aotoMergeButtonTimeText = MinutesSeconds(left);
        aotoMergeButtonTimeVisible = true;
        aotoMergeTimeLabel->SetText(aotoMergeButtonTimeText);
    }
    if (aotoMergeButtonTimeLabel) {
        aotoMergeButtonTimeLabel->SetText(aotoMergeButtonTimeText);
        aotoMergeButtonTimeLabel->SetActive(aotoMergeButtonTimeVisible);
    }
}

void MergeDialogsPanel::ButtonAotoMergeByGem() {
    MergeManager* mm = Manager();
    if (!mm || ctx_.mergeData.PlayerGem() < kAutoMergeGems) {
        PlaySound("buttonWrong");
        return;
    }
    mm->Balances().UpdateGem(-kAutoMergeGems);
    mm->Boosts().StartAutoMerge(kBoostSeconds);
}

void MergeDialogsPanel::ButtonAotoMergeByAds() {
    PlayVideoAd(AdType::AutoMerge);
    GameEvent("AdsAotoMerge");
}

void MergeDialogsPanel::AotoMergeByAdsSuccess() {
    GameEvent("AdsAotoMergeSuccess");
    PlaySound("coin");
    if (MergeManager* mm = Manager()) mm->Boosts().StartAutoMerge(kBoostSeconds);
}

void MergeDialogsPanel::HideAotoMergePanel() {
    Close(aotoMergePanel);
}

// ---------------------------------------------------------------------------------------------
// New player level

namespace {
int LevelRewardGems(int level) {
    const auto& t = MergeDataManager::LEVEL_REWARD_GEM;
    // Levels count from 1 and the table from 0, so level 3 reads entry 2. A level outside the
    // table gives 0, which the dialog shows as 0 and GrantLevelUp treats as no gems to pay.
    return level >= 1 && level <= static_cast<int>(t.size()) ? t[static_cast<size_t>(level - 1)] : 0;
}
}  // namespace

void MergeDialogsPanel::ShowNewLevelTip(int level) {
    Open(tipNewLevel);
    newLevelLabel->SetText(std::to_string(level));
    // Keeps the level for GrantLevelUp, so the gems paid belong to the level on display even if
    // the player's level moves on while the dialog is open.
    newLevelShown_ = level;
    const std::string gems = std::to_string(LevelRewardGems(level));
    rewardGemLabel1->SetText(gems);
    rewardGemLabel2->SetText(gems);
    RefreshNewLevelCoins();
    PlaySound("newTipSound");
    // The same test decides in GrantLevelUp whether a place is really added, so the two conditions
    // have to be changed together or the dialog would announce a place that does not come.
    const bool newPlace = ctx_.mergeData.NumOfPlaces() < MergeDataManager::BASE_PLACE_MAX;
    levelRewardPlaceAnchor->SetActive(newPlace);
    levelRewardNoPlaceAnchor->SetActive(!newPlace);
    const bool video = ctx_.levelData.GameLevel() > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM;
    newLevelAdsButton->SetActive(video);
    newLevelButton->SetActive(!video);
    newLevelSkipButton->SetActive(video);
}

void MergeDialogsPanel::RefreshNewLevelCoins() {
    MergeManager* mm = Manager();
    const int64_t coins = mm ? SatMul(mm->Income().GetCurrentRewardBySecond(), kLevelUpIncomeSeconds) : 0;
    const std::string text = "+" + MergeDataManager::GetPriceFormat(coins);
    // Update calls this on every frame while the dialog is open, so a label is touched only when
    // its text differs.
    if (rewardCoinLabel1->Text() != text) rewardCoinLabel1->SetText(text);
    if (rewardCoinLabel2->Text() != text) rewardCoinLabel2->SetText(text);
}

void MergeDialogsPanel::Update(float) {
    // The reward is paid at the income of the moment the dialog closes; the figure follows it
    // (a merge's vanishing unit still counts for a moment, boosts start and end).
    if (tipNewLevel->IsShown()) RefreshNewLevelCoins();
}

void MergeDialogsPanel::GrantLevelUp(int incomeSeconds) {
    MergeManager* mm = Manager();
    if (!mm) return;
    // The place is added before the coins are worked out. The two callers differ only in how many
    // seconds of income they pass; the place and the gems are the same with or without the video.
    if (ctx_.mergeData.NumOfPlaces() < MergeDataManager::BASE_PLACE_MAX) panel_.SpawnPlaceByLevelUp();
    mm->Balances().UpdateCoin(SatMul(mm->Income().GetCurrentRewardBySecond(), incomeSeconds));
    // The dialog shows the level's gems; the player gets what was shown.
    if (const int gems = LevelRewardGems(newLevelShown_); gems > 0) mm->Balances().UpdateGem(gems);
}

void MergeDialogsPanel::ButtonCloseNewLevelTip() {
    if (!tipNewLevel->IsShown()) return;
    // The reward is granted while the dialog is still open, and the test above turns away a second
    // press or a late video once it has closed. The theme check comes after Close, because it may
    // open another dialog that must keep the level panel hidden.
    GrantLevelUp(kLevelUpIncomeSeconds);
    Close(tipNewLevel);
    CheckNewThemeOfTipPlane();
}

void MergeDialogsPanel::ButtonNewLevelAds() {
    PlayVideoAd(AdType::NewLevel);
    GameEvent("AdsNewLevelAddgem");
}

void MergeDialogsPanel::NewLevelAdsSuccess() {
    if (!tipNewLevel->IsShown()) return;
    GameEvent("AdsNewLevelAddgemSuccess");
    GrantLevelUp(kLevelUpAdsIncomeSeconds);
    PlaySound("getBigGem");
    Close(tipNewLevel);
    CheckNewThemeOfTipPlane();
}

void MergeDialogsPanel::CheckNewThemeOfTipPlane() {
    GameManager* gm = ctx_.gameManager;
    // Before the first new unit of this scene there is no character to take the theme from.
    if (!gm || tipPlaneLevelIndex < 1) return;
    const E_WorldTheme theme = gm->GetWorldThemeByCharID(CharacterId(tipPlaneLevelIndex));
    // Shows the theme dialog only for a theme that is still locked. ShowNewThemePanel unlocks it,
    // so the next level-up with the same unit finds it open and shows nothing.
    if (!gm->IsThemeUnLockById(WorldThemeName(theme))) ShowNewThemePanel(static_cast<int>(theme));
}

// ---------------------------------------------------------------------------------------------
// New unit

int MergeDialogsPanel::SkillPointsFor(int level) {
    // The table is read one past the unit's level; the last level, with no entry of its own,
    // grants the last entry.
    const auto& t = LevelDataManager::SKILL_POINT_BY_LEVEL;
    // Level 1 reads entry 1, not entry 0. The clamp keeps the index inside the table at both ends,
    // which matters for the top level: with a table of n entries, level n reads entry n - 1.
    const int i = std::clamp(level, 0, static_cast<int>(t.size()) - 1);
    return t[static_cast<size_t>(i)];
}

void MergeDialogsPanel::GrantNewPlaneSkillPoints() {
    LevelDataManager& ld = ctx_.levelData;
    // The sum is capped in 64 bits before it is narrowed to int: 2147483640 points plus 10 stay at
    // 2147483647 and do not wrap to a negative number. Listeners are told after the new value is
    // stored, so they read the new total.
    ld.SetSkillPoint(static_cast<int>(
        std::min<int64_t>(SatAdd(ld.SkillPoint(), SkillPointsFor(tipPlaneLevelIndex)), INT32_MAX)));
    onSkillPointChanged.Invoke();
}

void MergeDialogsPanel::ShowMergeNewPlaneTip(int level) {
    const int l = std::clamp(level, 1, MergeDataManager::UnlockPlaneMaxLevel);
    PlaySound("unlockNewChar");
    // Kept after the dialog closes: the experience, the second grant of skill points and the later
    // theme check all read it.
    tipPlaneLevelIndex = l;
    Open(tipNewPlane);
    tipNewPlaneMesh->spriteName = "char_" + CharacterId(l);
    GameEvent("CharLevel_" + std::to_string(l));
    const int points = SkillPointsFor(l);
    tipNewPlaneSkillUpNum->SetKey("NewChar_SkillUpgrade", {{"XXX", std::to_string(points)}});
    // Both figures grow in a straight line from level 1, which shows the initial value; each
    // further level adds one rate step, so level 4 shows the initial value plus three steps.
    const float speed = LevelDataManager::SKILL_SPEED_TIME_LEVEL_INIT +
                        static_cast<float>(l - 1) * LevelDataManager::SKILL_SPEED_TIME_LEVEL_RATE;
    tipNewPlaneSkillSpeed->SetText(ctx_.loc.Get("SkillUpgrade_Speed_Title") + " " + ShortFloat(speed) + "s");
    const int coin =
        LevelDataManager::SKILL_COIN_TIME_LEVEL_INIT + (l - 1) * LevelDataManager::SKILL_COIN_TIME_LEVEL_RATE;
    tipNewPlaneSkillCoinAdd->SetText(ctx_.loc.Get("SkillUpgrade_Coin_Title") + " " + std::to_string(coin) +
                                     "%");
    // The skill points are given when the dialog appears, not when it is closed. Closing it
    // therefore adds experience only, and the video grants the same points a second time.
    GrantNewPlaneSkillPoints();
    const bool video = ctx_.levelData.GameLevel() > LevelDataManager::VIDEO_ADS_UNLOCK_LEVEL_NUM;
    tipNewPlaneAdsButton->SetActive(video);
    tipNewPlaneButton->SetActive(!video);
    tipNewPlaneSkipButton->SetActive(video);
}

void MergeDialogsPanel::ButtonCloseNewPlaneTip() {
    if (!tipNewPlane->IsShown()) return;
    Close(tipNewPlane);
    MergeManager* mm = Manager();
    if (mm && mm->Context().tutorial) mm->Context().tutorial->ShowTutorialBattle();
    // Experience is one less than the unit's level: a level-5 unit gives 4, a level-1 unit gives
    // 0.
    if (mm) mm->Balances().AddPlayerEXP(tipPlaneLevelIndex - 1);
}

void MergeDialogsPanel::ButtonNewPlaneAds() {
    PlayVideoAd(AdType::NewPlane);
    GameEvent("AdsNewPlaneAddgem");
}

void MergeDialogsPanel::NewPlaneAdsSuccess() {
    if (!tipNewPlane->IsShown()) return;
    GameEvent("AdsNewPlaneAddgemSuccess");
    // The boxes are added to a stored counter here, and StartAutoDropGift is called at the end,
    // after the counter has grown. Without a manager the counter still keeps them.
    ctx_.mergeData.DROP_BATTLE_GIFTBOX += kNewPlaneAdsBattleBoxes;
    PlaySound("getBigGem");
    Close(tipNewPlane);
    MergeManager* mm = Manager();
    if (mm) mm->Balances().AddPlayerEXP(tipPlaneLevelIndex - 1);
    GrantNewPlaneSkillPoints();
    if (mm && mm->Context().tutorial) mm->Context().tutorial->ShowTutorialBattle();
    if (mm) mm->Drops().StartAutoDropGift();
}

// ---------------------------------------------------------------------------------------------
// New theme

void MergeDialogsPanel::ShowNewThemePanel(int theme) {
    // Limits the number to 0 to 5 before the cast, so a value outside that range falls on the
    // nearest end.
    const auto t = static_cast<E_WorldTheme>(std::clamp(theme, 0, 5));
    PlaySound("unlockNewChar");
    Open(newThemeTipPanel);
    newThemeIcon->spriteName = std::string("theme_") + WorldThemeName(t);
    // The dialog announces `theme`, so that is the world that opens, whichever merge led here.
    if (GameManager* gm = ctx_.gameManager)
        if (!gm->IsThemeUnLockById(WorldThemeName(t))) gm->UnLockThemeById(WorldThemeName(t));
}

void MergeDialogsPanel::ButtonCloseNewThemePanel() {
    Close(newThemeTipPanel);
}

void MergeDialogsPanel::ButtonStartGameByNewTheme() {
    Close(newThemeTipPanel);
    // Exactly what the Level button does, through the button's own handler when the board has it.
    if (panel_.controls) {
        panel_.controls->ButtonPlayGameLevel();
        return;
    }
    GameManager* gm = ctx_.gameManager;
    if (!gm) return;
    // Used when the screen has no controls object. The board is hidden and the mode is set before
    // StartGame, so the game starts with Level already chosen.
    panel_.Hide();
    GameEvent("Button_Level_" + std::to_string(ctx_.levelData.GameLevel()));
    gm->currentGameMode = GameMode::Level;
    gm->StartGame();
    if (MergeManager* mm = Manager(); mm && mm->Context().tutorial)
        mm->Context().tutorial->HideMergeTutorialHand();
}

// ---------------------------------------------------------------------------------------------
// Catalogue and purchases

void MergeDialogsPanel::InitShop() {
    // The rows are made when the shop is first opened and kept from then on, since building one
    // for each unit level is work that a player who never opens the shop does not need. Later
    // calls return here.
    if (shopBuilt_) return;
    shopBuilt_ = true;
    planeItems.clear();
    ui::Widget* content = shopScrollView->Content();
    for (int level = 1; level <= MergePlane::PLANE_TEMPLATE_COUNT; ++level) {
        auto* row = content->Add<UIMergePlaneItem>(ctx_, *this);
        row->anchor = {0.5f, 0};
        row->pivot = {0.5f, 0};
        row->localPosition = {0, kShopRowStep * static_cast<float>(level - 1), 0};
        row->localScale = Vec3::One();
        row->InitPlaneItem(level, "Plane_Name_" + CharacterId(level));
        planeItems.push_back(row);
    }
    // The content has to be as high as all rows together, one kShopRowStep each, to match the row
    // positions set above.
    content->size = {UIMergePlaneItem::kRowWidth, kShopRowStep * static_cast<float>(planeItems.size())};
}

void MergeDialogsPanel::UpdatePlaneItems() {
    // Before the shop is first opened the list is empty and this does nothing, so the upgrade
    // dialog can call it at any time.
    for (UIMergePlaneItem* row : planeItems) row->UpdatePlaneItem();
}

void MergeDialogsPanel::RefreshShopIfOpen() {
    // Balance changes while the shop is closed are ignored; ButtonShowShopPanel refreshes all rows
    // when it opens, so nothing stale is shown.
    if (shopPanel->IsShown()) UpdatePlaneItems();
}

void MergeDialogsPanel::ButtonShowShopPanel() {
    InitShop();
    Open(shopPanel);
    UpdatePlaneItems();
    const int u = ctx_.mergeData.UnlockPlaneLevel();
    if (u > MergeDataManager::GEM_PLANE_NEED) {
        // Scrolls towards the row of the highest unlocked unit. The target is held between 0 and
        // the largest offset, as a low level could give a negative value and a high one could run
        // past the end. At or below GEM_PLANE_NEED the list stays where it was.
        const float target = static_cast<float>(u) * kShopRowStep - kShopScrollBase;
        shopScrollView->SpringTo(std::clamp(target, 0.0f, shopScrollView->MaxOffset()), kShopSpring);
    }
}

void MergeDialogsPanel::ButtonCloseShopPanel() {
    Close(shopPanel);
}

void MergeDialogsPanel::UIMergePlaneItemPlayAdsSuccess() {
    GameEvent("AdsMergeCharSuccess");
    MergeManager* mm = Manager();
    // The place is looked up now, not when the video was requested, because the board may have
    // filled up in between. If it has, the player gets a toast and no box.
    ParkingPlace* place = panel_.GetEmptyPlace();
    const int u = ctx_.mergeData.UnlockPlaneLevel();
    if (mm && place)
        mm->Units().SpawnABox(std::max(1, u - 5), place);
    else
        ShowToast("LABEL_Toast_Full");
    ButtonCloseShopPanel();
}

bool MergeDialogsPanel::CheckAndSpawnNewPlane(int level, bool hasBox, bool adsUpgrade) {
    MergeManager* mm = Manager();
    MergeDataManager& md = ctx_.mergeData;
    if (!mm || level < 1 || level > MergeDataManager::UnlockPlaneMaxLevel) return false;
    const int i = level - 1;
    const int u = md.UnlockPlaneLevel();
    // Units near the unlocked top cost gems, the rest coins. With u = 12, and gem prices already
    // in force, levels 9 and up cost gems and level 8 and below cost coins; level 7 (u - 5) is the
    // video row when bought as a box.
    const bool gems = u >= MergeDataManager::GEM_PLANE_NEED && level >= u - 3;
    const int64_t price = gems ? md.GetPriceGem(i) : md.GetPriceCoin(i);
    // The upgrade a video already paid for is never turned into a request for another video.
    const bool adRow = u >= MergeDataManager::GEM_PLANE_NEED + 1 && hasBox && !adsUpgrade && level == u - 5;
    // A free place is required before anything is charged or a video is requested, so a full board
    // costs the player nothing.
    ParkingPlace* place = panel_.GetEmptyPlace();
    if (!place) {
        PlaySound("buttonWrong");
        ShowToast("LABEL_Toast_Full");
        return false;
    }
    if (adRow) {
        PlayVideoAd(AdType::MergeItem);
        GameEvent("AdsMergeChar");
        // False here means that nothing has been bought yet. The box is delivered by
        // UIMergePlaneItemPlayAdsSuccess once the video has finished.
        return false;
    }
    // Callers test the balance before they call; a stale caller must still never drive it below 0.
    if ((gems ? md.PlayerGem() : md.PlayerCoin()) < price) {
        PlaySound("buttonWrong");
        if (!gems) ShowToast("LABEL_Toast_Gold_Not");
        return false;
    }
    const int max = MergeDataManager::UnlockPlaneMaxLevel;
    // A box upgraded by video holds a unit two levels higher, a plain unit would gain one, and
    // both stop at the top level. The price computed above does not change with this: level 5 with
    // the upgrade pays for 5 and delivers a box with 7.
    if (hasBox)
        mm->Units().SpawnABox(std::min(adsUpgrade ? level + 2 : level, max), place);
    else
        mm->Units().SpawnAPlane(std::min(adsUpgrade ? level + 1 : level, max), place, false);
    if (gems)
        mm->Balances().UpdateGem(static_cast<int>(-price));
    else
        mm->Balances().UpdateCoin(-price);
    PlaySound("mergeBuy");
    // Records the level that was asked and paid for, not the raised level of an upgrade, together
    // with the price and currency used. It comes last, after the price has been read from the same
    // data and charged.
    md.ApplyPurchase(level, price, gems);
    return true;
}

}  // namespace mr

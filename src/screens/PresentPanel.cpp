/*
 * Stages a present box through one cycle: closed and waiting, opening, then a flash and whatever
 * the derived screen brings out. Activation resets the stage through ResetView, and deactivation
 * hides it and calls OnClosed. An opening starts in OpenAndSchedule, whose timer runs
 * SplashEffect, which hands over to the derived RandPrize. The timer id in pendingSplash_ tells
 * whether an opening is under way, and CloseButton is refused while it is set.
 */
#include "screens/PresentPanel.h"

#include <string>

#include "game/CoinManager.h"
#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "game/SoundManager.h"
#include "screens/PrizeBox.h"
#include "screens/ProgressionEffects.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/Toast.h"
#include "ui/UiBuild.h"

namespace mr {

namespace {
constexpr gfx::Color OUTLINE = gfx::Color::Hex(0x2A1250);
}

PresentPanel::PresentPanel(GameContext& ctx, std::string panelName)
    : ui::Panel(ctx, std::move(panelName)), ctx_(ctx) {
    depth = 130;  // over the run-end screen it is reached from, under the pause screen
    ui::UiBuild b(*this);
    b.AddSprite("background", "bg_prize", {.size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT}}).coversColumn =
        true;
    auto& close = b.AddButton("CloseButton", [this] { CloseButton(); },
                              {.at = {70, 90}, .size = {96, 96}, .anchor = {0, 0}},
                              {.face = "", .clickSound = "button"});
    close.AddIcon("icon_close", 96, 96);
    auto& purse = b.AddSprite("pursePlate", "prog_card",
                              {.at = {-30, 90}, .size = {210, 70}, .anchor = {1, 0}, .pivot = {1, 0.5f}});
    b.In(purse).AddSprite("coin", "coin", {.at = {-70, 0}, .size = {54, 54}});
    purseLabel = &b.In(purse).AddLabel("purseLabel", {.at = {24, 0}, .size = {140, 60}},
                                       {.fontSize = 36, .color = gfx::Color::Hex(0x6B3A00)});

    prizeLight = &b.AddSprite("prizeLight", "char_spotlight",
                              {.at = {BOX_X, BOX_Y - 80}, .size = {480, 600}, .anchor = {0, 0}});
    effect = Add<RaysEffect>(ctx_, "effect");
    ui::UiBuild::Place(*effect, {.at = {BOX_X, BOX_Y}, .size = {660, 660}, .anchor = {0, 0}});
    // A group of no size, so a child at {0, 0} sits at the middle of the box. Switching it off
    // hides the box, its tap button and a prize placed in it together.
    prizeBoxAncthor =
        &b.AddGroup("prizeBoxAncthor", {.at = {BOX_X, BOX_Y}, .size = {0, 0}, .anchor = {0, 0}});
    prizeBox = prizeBoxAncthor->Add<PrizeBox>(ctx_);
    // The present itself is what the player taps.
    b.In(*prizeBoxAncthor)
        .AddButton("PrizeButton", [this] { PrizeButton(); }, {.size = {300, 300}}, {.face = ""});

    buttomTip = &b.AddLabel("buttomTip", {.at = {0, 900}, .size = {660, 80}, .anchor = {0.5f, 0}},
                            {.fontSize = 50, .outlineWidth = 5, .outlineColor = OUTLINE, .shadow = true});
    BtnPre = &b.AddGroup("BtnPre", {.at = {0, 1090}, .size = {720, 140}, .anchor = {0.5f, 0}});
    BtnBehind = &b.AddGroup("BtnBehind", {.at = {0, 1090}, .size = {720, 140}, .anchor = {0.5f, 0}});
    splash = Add<FlashEffect>(ctx_, "splash");
    splash->depth = 50;
    toastTip = Add<ui::Toast>(ctx_);
    toastTip->localPosition = {0, 300, 0};
    Listen(ctx_.Coins().CoinsUpdated, [this](int) { RefreshPurse(); });
    // From here on the widgets that OnActiveChanged and ResetView use exist; an activation
    // reported earlier stops at the check of this flag and touches no null pointer.
    built_ = true;
    // Its header keeps to a tall window's top edge, its buttons to the bottom.
    ui::UiBuild::KeepRowsToEdges(*this);
}

PresentPanel::~PresentPanel() = default;

void PresentPanel::OnActiveChanged(bool active) {
    ui::Panel::OnActiveChanged(active);
    if (!built_) return;
    if (active) {
        ResetView(true);
        RefreshPurse();
        return;
    }
    prizeLight->SetActive(false);
    prizeBoxAncthor->SetActive(false);
    effect->SetActive(false);
    // Last, so a derived screen clears its own pieces after the shared stage is hidden. The button
    // groups can stay as they are, since the next showing sets them in ResetView.
    OnClosed();
}

void PresentPanel::ResetView(bool) {
    effect->SetActive(false);
    prizeBox->SetActive(true);
    // Closes the box whether or not SetActive changed its state, which matters when another
    // opening follows on a screen that stayed shown.
    prizeBox->ResetBox();
    prizeLight->SetActive(true);
    prizeBoxAncthor->SetActive(true);
    splash->Stop();
    splash->SetActive(false);
    BtnPre->SetActive(true);
    BtnBehind->SetActive(false);
    buttomTip->SetActive(false);
}

void PresentPanel::CloseButton() {
    // True from the tap until SplashEffect; on the prize screen the price is already paid by then.
    if (Opening()) {
        PlaySound("buttonWrong");
        return;
    }
    BackToRunEnd();
}

void PresentPanel::SplashEffect() {
    // Cleared before RandPrize runs, so the close button works again once the prize is out.
    pendingSplash_ = 0;
    splash->Restart();
    RandPrize();
}

void PresentPanel::OpenAndSchedule() {
    prizeBox->OpenBox();
    // The delay equals PrizeBox::OPEN_SECONDS, 0.8 seconds each, so the flash comes as the opening
    // animation ends; the two have to change together. The returned id is kept because a nonzero
    // value is what Opening() tests.
    pendingSplash_ = DelayActoin(SPLASH_DELAY, [this] { SplashEffect(); });
}

void PresentPanel::BackToRunEnd() {
    // With no run-end screen the panel is hidden all the same, and only the log tells.
    Hide();
    if (IEndPanel* end = ctx_.Screens().endPanel)
        end->Show(true);
    else
        ctx_.log.Warn("PresentPanel: no run-end screen to return to");
}

void PresentPanel::RefreshPurse() {
    purseLabel->SetText(std::to_string(ctx_.Coins().Coins()));
}

void PresentPanel::PlaySound(const std::string& name) const {
    ctx_.Sound().PlaySound(name);
}

PresentPanel::View PresentPanel::Shown() const {
    using ui::WidgetView;
    View v{
        .prizeLight = WidgetView::Of(prizeLight),
        .prizeBoxAncthor = WidgetView::Of(prizeBoxAncthor),
        .BtnPre = WidgetView::Of(BtnPre),
        .BtnBehind = WidgetView::Of(BtnBehind),
        .buttomTip = WidgetView::Of(buttomTip),
        .purseLabel = WidgetView::Of(purseLabel),
        .prizeBox = {},
    };
    if (prizeBox) {
        v.prizeBox.open = prizeBox->open;
        v.prizeBox.meshGift = WidgetView::Of(prizeBox->meshGift);
        if (prizeBox->meshGift) v.prizeBox.yaw = prizeBox->meshGift->yaw;
    }
    return v;
}

}  // namespace mr

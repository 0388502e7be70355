/*
 * Builds a card with a count and two buttons, and turns whichever answer comes first into one call
 * on the run control. Show starts a timed sequence; from there the count running out, a skip or a
 * video result each lead through Hide, which stops the sequence and closes the offer before the
 * outcome is passed on. The isReviving flag links the two sides: BtnRevive raises it, the sequence
 * idles while it is up, and the skip and both video results lower it.
 */
#include "runner/RevivePanel.h"

#include <optional>
#include <string>

#include "game/RunControl.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "runner/RunRecorder.h"
#include "services/SDKManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"
#include "ui/UiBuild.h"
#include "ui/UiTween.h"

namespace mr {

RevivePanel::RevivePanel(GameContext& ctx, ScreenHost& host)
    : ui::Panel(ctx, "RevivePanel"), ctx_(ctx), host_(host) {
    depth = 140;
    dim = true;
    const ui::UiBuild b(*this);
    auto& frame = b.AddSprite("frame", "panel_frame", {.size = {600, 700}});
    const ui::UiBuild card = b.In(frame);
    const ui::TextStyle title{
        .fontSize = 54, .outlineWidth = 4, .outlineColor = gfx::Color{60, 30, 130, 255}};
    card.AddKeyLabel("title", "LABEL_Run_Revive_Title",
                     {.at = {0, 52}, .size = {500, 80}, .anchor = {0.5f, 0}}, title);
    // The count: a big figure in the middle. The button's own count keeps time with it but stays
    // hidden: one count on the card reads as one deadline.
    const ui::TextStyle big{.fontSize = 200,
                            .color = gfx::Color::Hex(0xFFD54A),
                            .outlineWidth = 8,
                            .outlineColor = gfx::Color{60, 30, 130, 255}};
    reviveSliderTextHead = &card.AddLabel("reviveSliderTextHead",
                                          {.at = {0, 300}, .size = {300, 240}, .anchor = {0.5f, 0}}, big);
    ui::Button& revive = card.AddButton("BtnRevive", [this] { BtnRevive(); },
                                        {.at = {0, -170}, .size = {420, 120}, .anchor = {0.5f, 1}},
                                        {.face = "btn_green",
                                         .captionKey = "LABEL_Run_Revive",
                                         .fontSize = 44,
                                         .clickSound = SoundManager::BUTTON_CLICK});
    b.In(revive).AddSprite("video", "icon_video", {.at = {44, 0}, .size = {52, 52}, .anchor = {0, 0.5f}});
    reviveSliderTextEnd = &b.In(revive).AddLabel(
        "reviveSliderTextEnd", {.at = {-24, 0}, .size = {60, 60}, .anchor = {1, 0.5f}, .pivot = {1, 0.5f}},
        {.fontSize = 36});
    // Hidden, yet Show and the count still write its text along with the big figure.
    reviveSliderTextEnd->SetActive(false);
    card.AddButton("BtnSkip", [this] { BtnSkip(); }, {.at = {0, -50}, .size = {300, 84}, .anchor = {0.5f, 1}},
                   {.face = "btn_grey",
                    .captionKey = "LABEL_Run_Skip",
                    .fontSize = 34,
                    .clickSound = SoundManager::BUTTON_CLICK});
    panelScale_ = std::make_unique<ui::UiTween>(frame, ui::UiTween::Property::Scale);
    panelScale_->from = {0.6f, 0.6f, 1};
    panelScale_->to = {1, 1, 1};
    panelScale_->duration = 0.3f;
    panelScale_->ease = Ease::OutBack;

    // Connected once for the panel's life, so BtnRevive only has to ask for the video; either
    // result arrives here.
    Keep(ctx.Sdk().ConnectAdHandlers(
        static_cast<int>(AdType::Revive), [this] { ReviveOK(); }, [this] { ReviceCancel(); }));
    host_.Register(&ScreenSlots::revivePanel, this);
    SetActive(false);
}

void RevivePanel::OnDestroy() {
    host_.Leave(&ScreenSlots::revivePanel, this);
}

void RevivePanel::Show() {
    ui::Panel::Show();
    panelScale_->Restart();
    // A second Show while a count runs would otherwise leave two sequences, each able to end the
    // run.
    StopCount();
    int left = COUNT_SECONDS;
    reviveSliderTextHead->SetText(std::to_string(left));
    reviveSliderTextEnd->SetText(std::to_string(left));
    // 5 shows for the first two seconds, then 4 … 1; the run ends a second after the 1. A video
    // being watched holds the count where it is.
    bool started = false;
    // The sequence owns its copies of `left` and `started`, so each Show counts afresh. The first
    // call only waits; later ones write 5, 4, 3, 2, 1, and the call after that finds `left` at 0
    // and ends the run.
    countTimer_ = StartSequence(
        std::make_unique<FunctionSequence>([this, left, started]() mutable -> std::optional<double> {
            if (!started) {
                started = true;
                return 1.0;
            }
            // A video asked for holds the count, even one asked for in the last second.
            if (isReviving) return 1.0;
            if (left <= 0) {
                // Cleared before Hide, whose StopCount would otherwise stop the timer of the
                // sequence that is executing right now.
                countTimer_ = 0;
                Hide();
                ctx_.Control().GameOver();
                return std::nullopt;
            }
            reviveSliderTextHead->SetText(std::to_string(left));
            reviveSliderTextEnd->SetText(std::to_string(left));
            --left;
            return 1.0;
        }));
}

// Harmless when no count runs; the zeroed id is also what makes Counting() false.
void RevivePanel::StopCount() {
    if (countTimer_) StopTimer(countTimer_);
    countTimer_ = 0;
}

void RevivePanel::Hide() {
    StopCount();
    ui::Panel::Hide();
    ctx_.Control().ReviveOfferClosed();
}

void RevivePanel::BtnRevive() {
    ctx_.Sdk().GameEvent("PlayAdsToRevive");
    // Raised before the request: a result delivered from within PlayVideoAd would lower it first,
    // and raising it afterwards would leave it stuck.
    isReviving = true;
    ctx_.Sdk().PlayVideoAd(AdType::Revive);
}

void RevivePanel::BtnSkip() {
    // The revive's video is still playing: the offer waits for its answer. (One that could not
    // be shown never answers; the skip is then the way out.)
    if (ctx_.Sdk().Awaits(AdType::Revive)) {
        ctx_.Sound().PlaySound("buttonWrong");
        return;
    }
    // Show does not reset this flag, so a request that never got an answer would freeze the next
    // offer's count if it stayed up.
    isReviving = false;
    Hide();
    ctx_.Control().GameOver();
}

// The recorder, when there is one, notes the revive first; the offer is closed before the control
// revives the run.
void RevivePanel::ReviveOK() {
    if (ctx_.runRecorder) ctx_.runRecorder->Revive();
    isReviving = false;
    Hide();
    ctx_.Control().ReviveOK();
}

// Does not end the run itself, unlike a skip: what follows a cancelled video is left to the
// control's ReviveCancel.
void RevivePanel::ReviceCancel() {
    isReviving = false;
    Hide();
    ctx_.Control().ReviveCancel();
}

RevivePanel::View RevivePanel::Shown() const {
    using ui::WidgetView;
    View v;
    v.reviveSliderTextHead = WidgetView::Of(reviveSliderTextHead);
    v.reviveSliderTextEnd = WidgetView::Of(reviveSliderTextEnd);
    return v;
}

}  // namespace mr

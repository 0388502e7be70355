/*
 * Builds the card, title and stock buttons that the merge dialogs share, and decides when a
 * watched video may pay. Each Show() stores the serial of the latest ad request as a mark, and a
 * later PlayVideoAd() is expected to get a higher one. HoldForVideo() compares the waiting request
 * with that mark to refuse a way out, and AnswersThisOpening() compares the answered request with
 * it before a reward runs. A dialog therefore has to be shown before it asks for a video, and its
 * rewards have to be registered through PayOnVideo().
 */
#include "merge/dialogs/DialogFrame.h"

#include <algorithm>

#include "game/GameContext.h"
#include "game/SoundManager.h"
#include "merge/MergeManager.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

DialogFrame::DialogFrame(GameContext& ctx, std::string name, const Card& card, bool pausesBoard)
    : ui::Panel(ctx, std::move(name), /*isDialog=*/true), ctx_(ctx), pausesBoard_(pausesBoard) {
    dim = true;
    openTween = true;
    SetActive(false);
    ui::Sprite& c = ui::UiBuild(*this).AddSprite("card", card.frame, {.size = card.size});
    c.raycastTarget = true;
    // Set before the title is added, because OnCard() dereferences it. On a card 620 wide the
    // title gets 620 - 2 * 138 = 344.
    card_ = &c;
    // The title is centred and squeezed to end well clear of the close cross in the corner (84
    // wide, 14 in from the edge), whichever language it is in.
    if (!card.titleKey.empty())
        OnCard().AddKeyLabel(
            "title", card.titleKey,
            {.at = {0, 56}, .size = {card.size.x - 2 * TITLE_CLEARANCE, 70}, .anchor = {0.5f, 0}},
            Figure(42, WHITE));
}

DialogFrame::~DialogFrame() = default;

// Showing a dialog that is already open moves the mark too, so a video requested before the second
// call no longer pays.
void DialogFrame::Show() {
    // A video asked for before this opening belongs to an earlier offer.
    openedAfterRequest_ = ctx_.Sdk().LastRequestSerial();
    ui::Panel::Show();
    ctx_.Merge().Balances().ShowLevelPanel(false);
}

// The panel closes first: the level panel's return depends on which dialogs are still open, and
// this one must not count itself.
void DialogFrame::Hide() {
    ui::Panel::Hide();
    RestoreLevelPanel();
}

void DialogFrame::RestoreLevelPanel() {
    // The merge manager keeps the panel hidden while another board dialog is open.
    ctx_.Merge().Balances().ShowLevelPanel(true);
}

ui::Button& DialogFrame::AddPlainButton(const ui::UiBuild& in, const std::string& handler,
                                        const std::string& face, const std::string& captionKey,
                                        const ui::Layout& layout, std::function<void()> onClick) {
    // Captions take 0.42 of the button's height, capped at 40: a height of 96 gives 40.32 and so
    // 40, a height of 60 gives 25.2.
    return in.AddButton(handler, std::move(onClick), layout,
                        {.face = face,
                         .captionKey = captionKey,
                         .fontSize = std::min(40.0f, layout.size.y * 0.42f),
                         .clickSound = "button"});
}

// The check runs at each press, not when the button is built, so the same handler works again once
// the video is over.
std::function<void()> DialogFrame::UnlessVideoPlays(std::function<void()> leave) {
    return [this, leave = std::move(leave)] {
        if (HoldForVideo()) return;
        leave();
    };
}

// Call it only when the player tries to leave, not as a plain query: a refusal plays a sound. A
// waiting video of a type not registered with PayOnVideo() does not hold the dialog.
bool DialogFrame::HoldForVideo() const {
    // The dialog pays only while it is open, so it stays open while its video plays.
    const auto& waiting = ctx_.Sdk().Waiting();
    if (!IsShown() || !waiting || waiting->serial <= openedAfterRequest_) return false;
    if (std::find(videoTypes_.begin(), videoTypes_.end(), waiting->type) == videoTypes_.end()) return false;
    PlaySound("buttonWrong");
    return true;
}

ui::Button& DialogFrame::AddCloseCross(const std::string& handler, std::function<void()> onClick) {
    ui::Button& b = AddPlainButton(OnCard(), handler, "btn_red", "",
                                   {.at = {-14, 14}, .size = {84, 84}, .anchor = {1, 0}, .pivot = {1, 0}},
                                   UnlessVideoPlays(std::move(onClick)));
    ui::UiBuild(b).AddSprite("icon", "icon_close", {.size = {48, 48}});
    return b;
}

ui::Button& DialogFrame::AddVideoButton(const ui::UiBuild& in, const std::string& handler,
                                        const std::string& captionKey, ui::Vec2 at, float width,
                                        std::function<void()> onClick) {
    ui::Button& b = AddPlainButton(in, handler, "btn_yellow", captionKey,
                                   {.at = at, .size = {width, BUTTON_HEIGHT}}, std::move(onClick));
    ui::UiBuild(b).AddSprite("icon", "icon_video", {.at = {44, 0}, .size = {56, 56}, .anchor = {0, 0.5f}});
    // A button 440 wide leaves 330 for the caption, moved 36 to the right to make room for the
    // icon at the left edge.
    b.Caption()->size.x = width - 110;
    b.Caption()->localPosition = {36, 0, 0};
    return b;
}

ui::Button& DialogFrame::AddPriceButton(const ui::UiBuild& in, const std::string& handler,
                                        const std::string& captionKey, const std::string& currency,
                                        ui::Vec2 at, float width, std::function<void()> onClick,
                                        ui::Label*& figure) {
    ui::Button& b = AddPlainButton(in, handler, "btn_blue", captionKey,
                                   {.at = at, .size = {width, BUTTON_HEIGHT}}, std::move(onClick));
    b.Caption()->size.x = width * 0.5f;
    b.Caption()->localPosition = {-width * 0.2f, 0, 0};
    const ui::UiBuild on(b);
    on.AddSprite("currency", currency, {.at = {width * 0.14f, 0}, .size = {46, 46}});
    // The label is created without a text; the caller writes the price through the pointer it gets
    // back.
    figure = &on.AddLabel("price", {.at = {width * 0.33f, 0}, .size = {width * 0.3f, 60}}, Figure(36, WHITE));
    return b;
}

ui::Button& DialogFrame::AddQuietButton(const ui::UiBuild& in, const std::string& handler,
                                        const std::string& captionKey, ui::Vec2 at, ui::Vec2 size,
                                        std::function<void()> onClick) {
    ui::Button& b = AddPlainButton(in, handler, "", captionKey, {.at = at, .size = size},
                                   UnlessVideoPlays(std::move(onClick)));
    // Replaces the size derived from the height in AddPlainButton().
    b.Caption()->fontSize = 28;
    b.Caption()->color = gfx::Color::Hex(0x7A6A9A);
    b.Caption()->outlineWidth = 0;
    return b;
}

void DialogFrame::PayOnVideo(AdType type, std::function<void()> onSuccess, std::function<void()> onFailure) {
    // HoldForVideo() looks types up in this list, so it has to grow together with the
    // registrations.
    videoTypes_.push_back(static_cast<int>(type));
    videoRewards_.push_back(
        std::make_unique<VideoReward>(*this, type, std::move(onSuccess), std::move(onFailure)));
}

void DialogFrame::PlayVideoAd(AdType type, const std::string& eventKey) const {
    SDKManager& sdk = ctx_.Sdk();
    sdk.PlayVideoAd(type);
    sdk.GameEvent(eventKey);
}

void DialogFrame::PlaySound(const std::string& name) const {
    ctx_.Sound().PlaySound(name);
}

void DialogFrame::GameEvent(const std::string& key) const {
    ctx_.Sdk().GameEvent(key);
}

// Meaningful only while a result is being delivered. If request 8 is made, then the dialog is
// closed and reopened, the mark becomes 8; 8 > 8 fails and nothing is paid.
bool DialogFrame::AnswersThisOpening() const {
    const auto& request = ctx_.Sdk().Answering();
    return IsShown() && request && request->serial > openedAfterRequest_;
}

DialogFrame::VideoReward::VideoReward(DialogFrame& dialog, AdType type, std::function<void()> onSuccess,
                                      std::function<void()> onFailure)
    : claim_(dialog.ctx_.Sdk().ConnectAdHandlers(static_cast<int>(type),
                                                 Guarded(dialog, type, std::move(onSuccess)),
                                                 Guarded(dialog, type, std::move(onFailure)))) {}

// Only the dialog that asked, still open in the opening that asked, is paid.
std::function<void()> DialogFrame::VideoReward::Guarded(DialogFrame& dialog, AdType type,
                                                        std::function<void()> fn) {
    // An absent handler stays empty instead of being wrapped, since calling an empty std::function
    // would throw.
    if (!fn) return {};
    // The dialog is held by reference, which is valid because the connection ends with the dialog.
    return [&dialog, type = static_cast<int>(type), fn = std::move(fn)] {
        if (!dialog.AnswersThisOpening()) {
            dialog.ctx_.log.Info(dialog.name + ": the video of type " + std::to_string(type) +
                                 " was asked for by an earlier or closed offer; nothing paid");
            return;
        }
        fn();
    };
}

}  // namespace mr

#pragma once
// Every dialog of the merge screen is a DialogFrame: a dimmed full-screen panel that pops in, with
// a framed card and a title. Opening a dialog hides the board's level panel; closing it shows the
// panel again unless another dialog that pauses the board is still open (the panel stack decides,
// see BoardDialogs::IsAnyBoardDialogOpen). Each dialog registers its rewarded-video rewards here;
// the registrations end with the dialog.
//
// Where things live: merge/dialogs/ holds one file pair per dialog (OfflineDialog, TicketDialog,
// AirDropDialog, AdUpgradeDialog, BoostDialog for speed-up and auto-merge, NewLevelDialog,
// NewUnitDialog, NewThemeDialog), the unit catalogue (CatalogueScreen with its UIMergePlaneItem
// rows), the run-end gift pop-up (NewReward) and BoardDialogs, which builds them and is what the
// board and its controls talk to.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "services/SDKManager.h"
#include "ui/Panel.h"
#include "ui/UiBuild.h"

namespace mr {

struct GameContext;

class DialogFrame : public ui::Panel {
  protected:
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel>(this, key); }

    // How a dialog's card looks.
    struct Card {
        ui::Vec2 size;
        std::string titleKey;  // empty for none
        std::string frame = "panel_frame";
    };

    // Text colours of the light cards: body text, and the figures that stand out on them.
    static constexpr gfx::Color BODY_COLOR = gfx::Color::Hex(0x4A3B6B);
    static constexpr gfx::Color GOLD = gfx::Color::Hex(0xFFD84A);
    static constexpr gfx::Color WHITE = gfx::Color::Hex(0xFFFFFF);
    static constexpr gfx::Color ICE = gfx::Color::Hex(0x7FE3FF);
    // Height of the dialogs' main buttons.
    static constexpr float BUTTON_HEIGHT = 96;
    // From each side of the card to its title's box: the close cross and a gap.
    static constexpr float TITLE_CLEARANCE = 14 + 84 + 40;

    // Body text on a card.
    static constexpr ui::TextStyle Body(float fontSize) {
        ui::TextStyle s;
        s.fontSize = fontSize;
        s.color = BODY_COLOR;
        return s;
    }
    // A figure that stands out: coloured, with an outline.
    static constexpr ui::TextStyle Figure(float fontSize, gfx::Color color) {
        ui::TextStyle s;
        s.fontSize = fontSize;
        s.color = color;
        s.outlineWidth = 3;
        return s;
    }

    // A hidden dialog called `name` (the driver's "dialogs" lists it by that name). A dialog that
    // pausesBoard holds the board's timers and effects while it is open.
    DialogFrame(GameContext& ctx, std::string name, const Card& card, bool pausesBoard = true);
    ~DialogFrame() override;

    bool PausesBoard() const { return pausesBoard_; }

    // Opens the dialog on top (again, when already open) and hides the board's level panel.
    void Show() override;
    // Closes it and gives the level panel back.
    void Hide() override;

  protected:
    // Builds on the card; positions count from its centre, y down.
    ui::UiBuild OnCard() const { return ui::UiBuild(*card_); }
    ui::Widget& CardWidget() const { return *card_; }

    // The close cross at the card's top right corner. It, and the quiet button below, do nothing
    // but play `buttonWrong` while a video this opening asked for still plays (HoldForVideo).
    ui::Button& AddCloseCross(const std::string& handler, std::function<void()> onClick);
    // A video button: the caption beside the video icon.
    ui::Button& AddVideoButton(const ui::UiBuild& in, const std::string& handler,
                               const std::string& captionKey, ui::Vec2 at, float width,
                               std::function<void()> onClick);
    // A button with a price: the caption, then a currency icon and the figure (returned in `figure`).
    ui::Button& AddPriceButton(const ui::UiBuild& in, const std::string& handler,
                               const std::string& captionKey, const std::string& currency, ui::Vec2 at,
                               float width, std::function<void()> onClick, ui::Label*& figure);
    // A plain button with a caption.
    ui::Button& AddPlainButton(const ui::UiBuild& in, const std::string& handler, const std::string& face,
                               const std::string& captionKey, const ui::Layout& layout,
                               std::function<void()> onClick);
    // A text-only button under the main one ("No, thanks").
    ui::Button& AddQuietButton(const ui::UiBuild& in, const std::string& handler,
                               const std::string& captionKey, ui::Vec2 at, ui::Vec2 size,
                               std::function<void()> onClick);

    // The facade calls onSuccess when a video of `type` pays out (and onFailure when it does not,
    // for the codes that report failures), for as long as this dialog lives, but only for a video
    // asked for while this dialog is open, in this opening, and only while it still is: what a
    // request pays is what the dialog offered when it was made.
    void PayOnVideo(AdType type, std::function<void()> onSuccess, std::function<void()> onFailure = {});
    // Asks the facade for a video of `type` and sends the analytics event of the request.
    void PlayVideoAd(AdType type, const std::string& eventKey) const;
    // A video this opening asked for (of a type it pays for) still plays: the way out that asks
    // is refused with `buttonWrong` and true is returned, so that the reward finds the dialog open.
    bool HoldForVideo() const;
    // `leave`, unless HoldForVideo() refuses it.
    std::function<void()> UnlessVideoPlays(std::function<void()> leave);
    void PlaySound(const std::string& name) const;
    void GameEvent(const std::string& key) const;

    // What closing does to the board's level panel.
    virtual void RestoreLevelPanel();

  private:
    // One registration with the ad facade; dropped when the dialog goes.
    class VideoReward {
      public:
        VideoReward(DialogFrame& dialog, AdType type, std::function<void()> onSuccess,
                    std::function<void()> onFailure);

      private:
        static std::function<void()> Guarded(DialogFrame& dialog, AdType type, std::function<void()> fn);
        Connection claim_;  // ends with the dialog (safe if the facade went first)
    };

    // The result being delivered answers a request made in this opening of the dialog.
    bool AnswersThisOpening() const;

    ui::Widget* card_ = nullptr;
    bool pausesBoard_;
    // The facade's latest request when this opening began: later ones are this opening's.
    uint64_t openedAfterRequest_ = 0;
    std::vector<std::unique_ptr<VideoReward>> videoRewards_;
    std::vector<int> videoTypes_;  // the codes this dialog pays for
};

}  // namespace mr

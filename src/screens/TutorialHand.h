#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/GameContext.h"
#include "ui/Geometry.h"
#include "ui/Widget.h"

namespace mr {

class TutorialManager;
namespace ui {
class Label;
class Panel;
}  // namespace ui

// Where a tutorial hand points this frame.
struct HandAim {
    ui::Rect target;                 // what the finger presses (its centre)
    std::optional<ui::Vec2> dragTo;  // a drag: where the finger takes it
    // Presses outside `hole` do nothing while the hand is up; without a hole nothing is blocked.
    std::optional<ui::Rect> hole;
};

// One hand or hint of the tutorials, laid over the screen that holds it: a finger that taps (or
// drags) on a real widget or tile, a spotlight around it, and a bubble with the hand's text. The
// manager shows and hides it; it works out every frame where its target is now, and draws on real
// time so it keeps moving while the game is frozen. While its screen has a dialog over it, the
// hand waits unseen.
class TutorialHand : public ui::Widget {
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Widget>(this, key); }

    using Aimer = std::function<std::optional<HandAim>()>;
    struct Look {
        bool spotlight = true;  // darken the screen around the target
        float handSize = 132;   // the hand picture, in screen pixels
        float textSize = 34;
        float bubbleWidth = 520;  // the text's bubble at its widest
        float textSeconds = 0;    // real seconds the text stays up; 0: as long as the hand
    };

    TutorialHand(GameContext& ctx, std::string name, ui::Panel& host, const std::string& textKey, Aimer aim,
                 Look look);

    // The aim of this frame, or none when the target is not there (nothing is drawn or blocked).
    std::optional<HandAim> Aim() const;
    // Up, on a screen with nothing over it, and (for a hint that takes turns) its turn.
    bool Live() const;
    // Its screen is shown with nothing over it: the hand could come up now.
    bool CanShowNow() const;
    // The text's time starts again (a hint whose turn comes after it was asked for).
    void Restart();
    // Where the hand's picture is drawn (at rest, on the target; a drag's start).
    std::optional<ui::Rect> HandRect() const;
    // The bubble's rectangle.
    ui::Rect BubbleRect() const;
    // A hint that waits for its turn with the others (the manager says whose turn it is).
    void TakeTurnsWith(const TutorialManager& turns) { turns_ = &turns; }
    // Screen areas the bubble keeps clear of (the buy button, the top bar).
    void KeepClearOf(std::function<std::vector<ui::Rect>()> areas) { keepClear_ = std::move(areas); }
    // Presses outside the hole are swallowed now.
    bool Blocking() const;
    // The bubble's text.
    const ui::Label& Text() const { return *text_; }
    // The bubble is up (a hint's text goes after a while; its hand stays).
    bool TextShown() const;

    void Update(float dt) override;
    void OnActiveChanged(bool active) override;
    void Draw(gfx::Canvas& canvas) override;
    bool ReceivesPointer() const override { return Blocking(); }
    bool HitTest(ui::Vec2 screen) const override;

  private:
    void PlaceText();
    float Now() const;

    ui::Panel& host_;
    const TutorialManager* turns_ = nullptr;
    std::function<std::vector<ui::Rect>()> keepClear_;
    Aimer aim_;
    Look look_;
    ui::Label* text_ = nullptr;
    double shownAt_ = 0;
};

}  // namespace mr

#pragma once
#include <cstdint>
#include <string>

#include "ui/Panel.h"

namespace mr {

struct GameContext;

namespace ui {
class Label;
class Sprite;
}  // namespace ui

// The card that says what a spin of the lucky wheel paid ("+4 gift boxes", "+50 gems", …), as the
// prize and gift screens show what came out of their box. It pops up over the wheel once the wheel
// has stopped and the prize is paid, and closes with its button (or Escape).
class WheelPrizeCard : public ui::Panel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel>(this, key); }

    explicit WheelPrizeCard(GameContext& ctx);

    // Shows the card for the prize of `sector`; `coins` is what a coin sector paid.
    void Open(int sector, int64_t coins);
    void ButtonCloseWheelPrize();

    const std::string& Text() const;
    const std::string& Icon() const;

  private:
    ui::Sprite* icon_ = nullptr;
    ui::Label* text_ = nullptr;
};

}  // namespace mr

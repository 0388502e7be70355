#pragma once
#include <memory>

#include "ui/UiTween.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

namespace ui {
class Label;
}

// The run wallet's coin counter over the field: shown while a run is on, it pulses
// (goldLabelTween) on every change of the wallet. Until the in-run HUD is rebuilt it stands on its
// own in the top left corner, clear of the HUD's level line and pause button.
class GoldCounter : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // The pulse: the label grows to this scale and settles back in PULSE_SECONDS.
    static constexpr float PULSE_SCALE = 1.3f;
    static constexpr float PULSE_SECONDS = 0.3f;

    explicit GoldCounter(GameContext& ctx);
    ~GoldCounter() override;

    ui::Label* goldLabel = nullptr;
    std::unique_ptr<ui::UiTween> goldLabelTween;

  private:
    // The wallet changed to `coins`.
    void OnCoinsUpdated(int coins);
};

}  // namespace mr

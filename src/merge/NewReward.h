#pragma once
#include "services/SDKManager.h"
#include "ui/Panel.h"

namespace mr {

struct GameContext;

namespace ui {
class Label;
}

// The gift pop-up of the run-end screen: a closed present that opens for a rewarded video (type
// code 13) into 10 to 29 gems. The run-end screen adds it among its children and opens it with
// Show(); it can be closed at any time, with or without the reward.
class NewReward : public ui::Panel {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Gems of an opened present: drawn from kMinGems up to kMaxGems, both included.
    static constexpr int kMinGems = 10, kMaxGems = 29;

    explicit NewReward(GameContext& ctx);
    ~NewReward() override;

    // The closed present with its video button, and the opened one.
    ui::Widget* openGiftPre = nullptr;
    ui::Widget* openGiftEnd = nullptr;
    // The gems won ("+17").
    ui::Label* rewardGem = nullptr;
    // Gems paid by the last opening (0 before any).
    int lastGems = 0;

    // Opens the pop-up with the present closed; the board's level panel hides behind it.
    void Show() override;
    // Closes it and shows the board's level panel again.
    void Hide() override;
    // The video button: asks for the video that opens the present.
    void ButtonOpenGift();
    // The close button.
    void ButtonClose() { Hide(); }
    // The video was watched: the present opens and pays.
    void OpenGiftSuccess();

    void OnDestroy() override;

  private:
    SDKManager::AdHandlerToken adToken_ = 0;
};

}  // namespace mr

#pragma once
#include <string>

#include "game/GameScreens.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

struct GameContext;
class PrizeBox;
class FlashEffect;
class RaysEffect;

namespace ui {
class Label;
class Toast;
}  // namespace ui

// What the prize and the gift screens share: a full screen that stages a present box the player
// taps open, a flash, then what was in it; the buttons before the opening (BtnPre) make way for
// those after it (BtnBehind). Both are reached from the run-end screen and go back to it.
class PresentPanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // The flash and the prize come this long after the tap, seconds of game time.
    static constexpr double SPLASH_DELAY = 0.8;
    // Screen point of the box's middle.
    static constexpr float BOX_X = 360, BOX_Y = 560;

    PresentPanel(GameContext& ctx, std::string name);
    ~PresentPanel() override;

    // What the screen shows, widget by widget.
    struct View {
        ui::WidgetView prizeLight, prizeBoxAncthor, BtnPre, BtnBehind, buttomTip, purseLabel;
        struct Box {
            bool open = false;
            ui::WidgetView meshGift;  // the box model
            float yaw = 0;            // how far the model has turned, degrees
        } prizeBox;
    };
    View Shown() const;

    void Show() override { ui::Panel::Show(); }
    void Hide() override { ui::Panel::Hide(); }
    // Taps on the box or on the open button.
    virtual void PrizeButton() = 0;
    // Back to the run-end screen; refused while the box is opening, as its prize is on its way.
    void CloseButton();
    // The box was tapped open and its prize is not out yet.
    bool Opening() const { return pendingSplash_ != 0; }
    // The flash, then the prize.
    void SplashEffect();
    virtual void RandPrize() = 0;

    void OnActiveChanged(bool active) override;

  protected:
    ui::Widget* prizeLight = nullptr;       // the light on the box
    ui::Widget* prizeBoxAncthor = nullptr;  // parent of the box and of what came out of it
    RaysEffect* effect = nullptr;           // rays behind the prize once it is out
    PrizeBox* prizeBox = nullptr;
    ui::Widget* BtnPre = nullptr;     // buttons shown before the opening
    ui::Widget* BtnBehind = nullptr;  // buttons shown after it
    ui::Label* buttomTip = nullptr;   // names what came out
    FlashEffect* splash = nullptr;
    ui::Label* purseLabel = nullptr;  // the coin purse the prize is paid from and the gift pays into
    ui::Toast* toastTip = nullptr;

    GameContext& Game() const { return ctx_; }
    // The screen as it is shown: box closed and turning, the buttons before the opening.
    virtual void ResetView(bool hideBurst);
    virtual void OnClosed() {}
    // Hides this screen and shows the run-end screen again.
    void BackToRunEnd();
    // Opens the box and lets the flash and the prize follow.
    void OpenAndSchedule();
    void RefreshPurse();
    void PlaySound(const std::string& name) const;

  private:
    bool built_ = false;
    TimerId pendingSplash_ = 0;
};

}  // namespace mr

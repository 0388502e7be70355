#pragma once
#include <memory>

#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "ui/Panel.h"
#include "ui/WidgetView.h"

namespace mr {

class ScreenHost;

namespace ui {
class Label;
class UiTween;
}  // namespace ui

// The second chance of a run: when the player's last runner dies in Level or Endless, a revive for
// a rewarded video, under a five-second count. The count holds while the video plays, and the skip
// waits for it too; when the count runs out, or the player skips, the run ends. Registers as the
// game manager's `revivePanel`.
class RevivePanel : public ui::Panel, public IScreen {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IScreen>(this, key); }

    // Seconds of the count.
    static constexpr int COUNT_SECONDS = 5;

    RevivePanel(GameContext& ctx, ScreenHost& host);

    // What the screen shows, widget by widget.
    struct View {
        ui::WidgetView reviveSliderTextHead;
        ui::WidgetView reviveSliderTextEnd;
    };
    View Shown() const;

    bool isReviving = false;  // a revive video was asked for and has not reported back

    void Show() override;
    // Every way out hides the screen: the count ends and the game manager's offer is over.
    void Hide() override;
    // Asks for the revive video.
    void BtnRevive();
    // No revive: the run ends (refused with `buttonWrong` while the revive's video plays).
    void BtnSkip();
    // The video's results.
    void ReviveOK();
    void ReviceCancel();

    // The count is running.
    bool Counting() const { return countTimer_ != 0; }

    void OnDestroy() override;

  private:
    ui::Label *reviveSliderTextHead = nullptr, *reviveSliderTextEnd = nullptr;  // the seconds left

    void StopCount();

    ScreenHost& host_;
    TimerId countTimer_ = 0;
    std::unique_ptr<ui::UiTween> panelScale_;
};

}  // namespace mr

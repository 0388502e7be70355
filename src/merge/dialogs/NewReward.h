#pragma once
#include <string>

#include "merge/dialogs/DialogFrame.h"

namespace mr {

// The gift pop-up of the run-end screen: a closed present that opens for a rewarded video (type
// code 13) into 10 to 29 gems. The run-end screen adds it among its children and opens it with
// Show(); it can be closed at any time, with or without the reward, except while the video it
// asked for plays (DialogFrame::HoldForVideo). It is no board dialog: it does not pause the
// board, and closing it gives the level panel back at once.
class NewReward : public DialogFrame {
  public:
    // Gems of an opened present: drawn from MIN_GEMS up to MAX_GEMS, both included.
    static constexpr int MIN_GEMS = 10, MAX_GEMS = 29;

    explicit NewReward(GameContext& ctx);

    // Opens the pop-up with the present closed; the board's level panel hides behind it.
    void Show() override;
    // The video button: asks for the video that opens the present.
    void ButtonOpenGift();
    // The close button.
    void ButtonClose() { Hide(); }
    // The video was watched: the present opens and pays.
    void OpenGiftSuccess();

    struct View {
        bool closedPresent;  // the present with its video button
        bool openedPresent;  // the opened present with its gems
        std::string gems;    // "+17"
    };
    View Shown() const;
    // Gems paid by the last opening (0 before any).
    int LastGems() const { return lastGems_; }

  protected:
    // Straight back, without asking whether a board dialog is still open.
    void RestoreLevelPanel() override;

  private:
    ui::Widget* openGiftPre_ = nullptr;
    ui::Widget* openGiftEnd_ = nullptr;
    ui::Label* rewardGem_ = nullptr;
    int lastGems_ = 0;
};

}  // namespace mr

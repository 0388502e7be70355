#pragma once
#include <cstdint>

#include "engine/Node.h"

namespace mr {

struct GameContext;
struct BoardLabels;

class BoardContext;
class TimeAway;

// The board's income: coins per second of the units on it (times the running speed-up boosts), its
// label and the speed-up effect, and what the time away pays for (offline earnings, at most
// OFFLINE_MAX_MINUTES of that income). A node of the merge manager, so the delayed offline dialog
// ends with it.
class BoardIncome : public Node {
  public:
    // Offline earnings pay for at most this many minutes.
    static constexpr double OFFLINE_MAX_MINUTES = 80;
    // Seconds from the check to the offline dialog.
    static constexpr double OFFLINE_DIALOG_DELAY = 0.15;

    BoardIncome(GameContext& ctx, BoardContext& board, BoardLabels& labels, TimeAway& timeAway);

    // The offline dialog is pending or open (its buttons clear it).
    bool isShowingOffline = false;

    // Coins per second of the whole board; shows the speed-up effect while a boost runs.
    int64_t GetCurrentRewardBySecond();
    // Sets the income label from the current figure.
    void UpdateIncome();
    // Coins of the offline reward for `minutes` away at the current income (once; the dialog pays
    // it once, twice or three times).
    int64_t GetOfflineReward(double minutes);
    // Opens the offline dialog after a minute or more away, or carries on with the tutorials; once
    // per return to the foreground.
    void CheckAndShowOfflineEarning();
    // Shows or hides the effect of a running speed-up boost.
    void SetSpeedUpEffect(bool show);

  private:
    // Carries the tutorials on where the offline dialog is not in their way.
    void ContinueTutorials();

    GameContext& ctx_;
    BoardContext& board_;
    BoardLabels& labels_;
    TimeAway& timeAway_;
};

}  // namespace mr

#pragma once
#include <optional>
#include <utility>
#include <vector>

#include "engine/Node.h"

namespace mr {

struct GameContext;

class BoardContext;
class BoardIncome;
class BoardUnits;
class MergePlane;

// The three timed boosts: 2× income, 5× income and auto-merge. Each is a counter of seconds in the
// economy store's run-time counters and a sequence on this node that counts it down once a second;
// the counters outlive the board, the sequences end with it and the next board resumes them.
class BoardBoosts : public Node {
  public:
    // Cap of the 2× boost and the 5× boost's grant (seconds).
    static constexpr int SPEED_UP_CAP = 150;
    static constexpr int SPEED_UP_5X_GRANT = 60;
    // Auto-merge's second: opening the boxes, then the pair's slide and merge.
    static constexpr double AUTO_MERGE_OPEN_WAIT = 0.4, AUTO_MERGE_MERGE_WAIT = 0.6;
    static constexpr float AUTO_MERGE_SLIDE_SECONDS = 0.3f;

    BoardBoosts(GameContext& ctx, BoardContext& board, BoardUnits& units, BoardIncome& income);

    // Auto-merge's work list: the units on the board at its last pick.
    std::vector<MergePlane*> existPlanes;

    // Adds seconds of 2× income (at most SPEED_UP_CAP in all).
    void StartSpeedUp(int time);
    // Adds SPEED_UP_5X_GRANT seconds of 5× income.
    void StartSpeedUp5X();
    // Adds seconds of auto-merge.
    void StartAutoMerge(int time);
    // Merges `movePlane` into `targetPlane` as a manual merge would.
    void AutoMergePlane(MergePlane* movePlane, MergePlane* targetPlane);
    // The lowest-level pair below 35, in board order within the level; none without one.
    static std::optional<std::pair<MergePlane*, MergePlane*>> GetTheSmallPlaneInArrary(
        std::vector<MergePlane*> planes);

    // The count-down sequences (the board's start resumes each whose counter is still positive).
    void StartSpeedUpSequence();
    void StartSpeedUp5xSequence();
    void StartAutoMergeSequence();

  private:
    // Picks the lowest pair on a shown board and slides one unit onto the other.
    void AutoMergeStep();
    // The dialogs show the remaining seconds of the 2× boost and of auto-merge.
    void UpdateSpeedUpTime();
    void UpdateAotoMergeTime();

    GameContext& ctx_;
    BoardContext& board_;
    BoardUnits& units_;
    BoardIncome& income_;
};

}  // namespace mr

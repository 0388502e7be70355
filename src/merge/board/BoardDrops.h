#pragma once
#include "engine/Node.h"

namespace mr {

struct GameContext;

class BoardContext;
class BoardUnits;

// Gift boxes that come to the board by themselves: the free box every 30 s (sometimes an air-drop
// box instead), the crossing air drop every 50 s, the four free gifts of the air-drop reward and
// the battle boxes a run or the new-unit dialog owes. The owed counts live in the economy store's
// run-time counters; their sequences run on this node and end with the board, and the next board
// resumes them.
class BoardDrops : public Node {
  public:
    // Timer periods (seconds): free box, air drop.
    static constexpr double FREE_BOX_FIRST = 30, FREE_BOX_EVERY = 30;
    static constexpr double FLY_BOX_FIRST = 1, FLY_BOX_EVERY = 50;
    // Boxes of the four-free-gifts reward, and the waits between passes of the two drop sequences.
    static constexpr int FREE_GIFTS_GRANT = 4;
    static constexpr double FREE_GIFTS_EVERY = 2.0, BATTLE_BOXES_EVERY = 1.3;
    // One chance in this many that the free drop is an air-drop box; the crossing starts on all
    // draws up to AIR_DROP_CROSSING_MAX of them.
    static constexpr int DROP_DRAWS = 10, AIR_DROP_CROSSING_MAX = 7;

    BoardDrops(GameContext& ctx, BoardContext& board, BoardUnits& units);

    // Schedules the free drop and the crossing (an earlier schedule of either is replaced).
    void StartTimers();
    // The 30-s drop: an air-drop box now and then, otherwise a free box.
    void RepeatDropAFreeBox();
    // The 50-s chance of a crossing air drop.
    void RepeatFlyBox();
    // Free boxes (opening by themselves) and air-drop boxes on the first empty places.
    void DropAFreeBox(int count);
    void DropAdsBox(int count);
    // Four free boxes, placed as room allows.
    void StartDrop4XFreeGift();
    // Battle boxes for whatever DROP_BATTLE_GIFTBOX owes.
    void StartAutoDropGift();
    // The sequences that pay out DROP_4X_GIFTBOX and DROP_BATTLE_GIFTBOX (the board's start
    // resumes them when something is still owed).
    void StartDrop4XSequence();
    void StartBattleDropSequence();

  private:
    GameContext& ctx_;
    BoardContext& board_;
    BoardUnits& units_;
};

}  // namespace mr

#pragma once
#include <memory>

#include "engine/Node.h"
#include "merge/board/BoardContext.h"
#include "merge/board/BoardLabels.h"
#include "merge/board/BoardUnits.h"
#include "merge/board/PlayerBalances.h"
#include "merge/board/TimeAway.h"

namespace mr {

struct GameContext;

class BoardBoosts;
class BoardDrops;
class BoardIncome;
class MergeBoardScreen;

// The controller of the merge board, one per game scene (ctx.mergeManager). It owns the board's
// components, each the one owner of its part of the rules and of its stored keys:
//
//   Units()     the units and boxes on the places, the board save ("QIM_LIST_PLANES")
//   Balances()  coins, gems, experience and player levels
//   Away()      the time away ("LastFreeGiftDate", "TotalGiftsCount")
//   Income()    income per second, offline earnings and their cap
//   Drops()     free boxes, the air drop, owed four-free-gift and battle drops
//   Boosts()    2×, 5× and auto-merge
//   Labels()    the figures the merge screen shows, with one change event
//   Context()   what the pieces share: the screen, dialogs, tutorials and the board's events
//
// and wires them: it runs the board's start, passes the units' events to the components that act
// on them, and reacts to the app leaving and returning to the foreground.
class MergeManager : public Node {
  public:
    MergeManager(GameContext& ctx, std::unique_ptr<MergeBoardScreen> screen);
    ~MergeManager() override;

    BoardContext& Context() { return board_; }
    BoardUnits& Units() { return units_; }
    PlayerBalances& Balances() { return balances_; }
    TimeAway& Away() { return away_; }
    BoardIncome& Income() { return *income_; }
    BoardDrops& Drops() { return *drops_; }
    BoardBoosts& Boosts() { return *boosts_; }
    BoardLabels& Labels() { return labels_; }
    const BoardLabels& Labels() const { return labels_; }

    // The app leaves the foreground (pause, focus lost, quit): the board is saved and the time
    // away starts counting.
    void OnLeaveForeground();
    // The app is back: balances reread, the time away measured, the offline check, and the reward
    // of a sibling game's store page.
    void OnEnterForeground();

    void Start() override;

    // The board and the coins are written after every change a player would hate to lose (a
    // purchase, a merge, a box opened, a sale, a reward paid), at most once per this many seconds
    // of real time: the first change is written once its frame's work is done, later ones within
    // the second together at its end.
    static constexpr double SAVE_EVERY_SECONDS = 1.0;
    // Asks for that save.
    void RequestSave();
    // Writes the board and the coins now.
    void SaveNow();

  private:
    // Thirty gems for coming back from a sibling game's store page after more than six seconds.
    void RewardSiblingGameReturn();

    GameContext& ctx_;
    std::unique_ptr<MergeBoardScreen> screen_;
    BoardContext board_;
    BoardLabels labels_;
    BoardUnits units_;
    PlayerBalances balances_;
    TimeAway away_;
    BoardIncome* income_ = nullptr;
    BoardDrops* drops_ = nullptr;
    BoardBoosts* boosts_ = nullptr;
    bool inForeground_ = true;
    // Saves are asked for only once the board is restored and started.
    bool started_ = false;
    // Real time of the last write, and whether a coalesced one is due.
    double lastSaveAt_ = -SAVE_EVERY_SECONDS;
    bool saveDue_ = false;
    // An income tick pays in: a change of coins, but not one to write the save for.
    bool earning_ = false;
};

}  // namespace mr

#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Event.h"
#include "merge/MergeHooks.h"
#include "ui/Geometry.h"

namespace mr {

class ParkingPlace;

// The board as its pieces see it: the screen that holds the places, the dialogs and tutorials the
// board may open, and the events by which units tell the rest of the board what happened. One per
// merge manager; every unit and box keeps a reference to it. The board's components (units,
// balances, income, drops, boosts) listen to its events, so the pieces never call up into them.
class BoardContext {
  public:
    explicit BoardContext(MergeBoardScreen& screen) : screen_(screen) {}
    BoardContext(const BoardContext&) = delete;
    BoardContext& operator=(const BoardContext&) = delete;

    MergeBoardScreen& Screen() const { return screen_; }
    // The places in board order.
    const std::vector<ParkingPlace*>& Places() const { return screen_.Places(); }
    // The dialogs over the board, or none: the board runs without them (a scene whose dialogs
    // are not built, the board's own tests).
    MergeDialogs* Dialogs() const { return screen_.Dialogs(); }
    // The tutorials, or none (the board's own tests run without them).
    MergeTutorial* tutorial = nullptr;

    // One of the dialogs that pause the board is open.
    bool IsAnyBoardDialogOpen() const;
    // Plays the merge burst on a place, unless one of the board's dialogs is open; `level` is what
    // came out of it (the burst grows with it).
    void StartMergeParticle(ParkingPlace& place, int level = 1) const;

    // Where the coins a unit announces next appear on screen (over the unit for its income tick, on
    // the recycle spot for a sale): their flight to the counter starts there.
    std::optional<ui::Vec2> paidAt;
    // Where the last merge's result stands on screen (its experience figure rises there).
    ui::Vec2 mergedAt;

    // A unit paid coins into the balance: its income tick, or its sale on the recycle spot.
    Event<int64_t> onCoinsEarned;
    // A merge of two units of `mergedLevel` produced a unit of `newLevel` (it is now shown).
    Event<int, int> onMergeProduced;
    // A unit was sold on the recycle spot for `coins`.
    Event<int64_t> onSold;
    // A unit appeared on the board or left it: the income figure is out of date.
    Event<> onUnitsChanged;

  private:
    MergeBoardScreen& screen_;
};

}  // namespace mr

#pragma once
#include <cstdint>

#include "merge/BoardSave.h"
#include "merge/GiftBoxType.h"

namespace mr {

struct GameContext;

class BoardContext;
class GiftBox;
class MergePlane;
class ParkingPlace;

// The units and boxes on the board and the stored board ("QIM_LIST_PLANES"): makes them on
// places, counts and finds them, writes the board and restores it. The only owner of that key.
class BoardUnits {
  public:
    static constexpr const char* KEY_LIST_PLANES = "QIM_LIST_PLANES";

    BoardUnits(GameContext& ctx, BoardContext& board) : ctx_(ctx), board_(board) {}
    BoardUnits(const BoardUnits&) = delete;
    BoardUnits& operator=(const BoardUnits&) = delete;

    // The board was restored in this scene; saving needs it, so a board that could not be
    // restored is never written over.
    bool loadData = false;

    // Makes a unit of `level` on `place` (scaleUp: it pops in as a merge result).
    MergePlane* SpawnAPlane(int level, ParkingPlace* place, bool scaleUp);
    // Boxes of each kind holding a unit of `planeIndex`; none of them opens by itself.
    GiftBox* SpawnABox(int planeIndex, ParkingPlace* place);
    GiftBox* SpawnABattleBox(int planeIndex, ParkingPlace* place);
    GiftBox* SpawnAFreeBox(int planeIndex, ParkingPlace* place);
    GiftBox* SpawnAdsBox(int planeIndex, ParkingPlace* place);
    // Places with nothing on them.
    int GetEmptyPlaceNum() const;
    // The unit with this serial anywhere on the board, or null.
    MergePlane* FindPlane(uint64_t serial) const;

    // Writes the board (only once it was restored in this scene) and the coin balance.
    void SaveGame();
    // Restores the board; false when the stored text could not be restored (nothing is saved
    // over it in this scene).
    bool LoadGame();
    // The board as it would be saved now.
    SaveObject CurrentBoard() const;

  private:
    GameContext& ctx_;
    BoardContext& board_;
};

}  // namespace mr

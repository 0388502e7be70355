#pragma once
#include <cstdint>
#include <string>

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
    // Where a stored board that could not be fully restored is kept, untouched: this key, then
    // "_2" up to "_5" for further ones (the last is reused once all are taken).
    static constexpr const char* KEY_SET_ASIDE = "QIM_LIST_PLANES_UNREADABLE";
    static constexpr int SET_ASIDE_SLOTS = 5;

    BoardUnits(GameContext& ctx, BoardContext& board) : ctx_(ctx), board_(board) {}
    BoardUnits(const BoardUnits&) = delete;
    BoardUnits& operator=(const BoardUnits&) = delete;

    // The board was restored in this scene (as far as it could be); before that there is no
    // board to save.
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

    // Writes the board (once it was restored in this scene) and the coin balance.
    void SaveGame();
    // Restores every record of the stored board that can be restored. False when some could not:
    // the stored text is then kept under KEY_SET_ASIDE (logged), and the board saves as usual.
    bool LoadGame();
    // The board as it would be saved now.
    SaveObject CurrentBoard() const;

  private:
    // Stores `text` under a free set-aside key; returns the key.
    std::string SetAsideBoardText(const std::string& text);

    GameContext& ctx_;
    BoardContext& board_;
};

}  // namespace mr

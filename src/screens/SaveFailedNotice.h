#pragma once
#include "screens/BoardBanner.h"

namespace mr {

struct GameContext;

// "Progress is not being saved": shown over the board for as long as the device refuses the game's
// saves (storage full, storage switched off, a save found at start that is left untouched), gone
// with the first save that goes through. A tap opens the settings and copies the save, the one way
// to keep what was played meanwhile.
class SaveFailedNotice : public BoardBanner {
  public:
    explicit SaveFailedNotice(GameContext& ctx);

    void ButtonSaveFailedCopy();

    // Saves fail now and the board is what the player sees.
    bool Wanted() const override;
};

}  // namespace mr

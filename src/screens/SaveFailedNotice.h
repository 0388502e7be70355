#pragma once
#include "ui/Widget.h"

namespace mr {

struct GameContext;

namespace ui {
class Button;
}

// "Progress is not being saved": shown over the board for as long as the device refuses the game's
// saves (storage full, storage switched off, a save found at start that is left untouched), gone
// with the first save that goes through. A tap opens the settings and copies the save, the one way
// to keep what was played meanwhile.
class SaveFailedNotice : public ui::Widget {
    GameContext& ctx_;

  public:
    explicit SaveFailedNotice(GameContext& ctx);

    void ButtonSaveFailedCopy();
    void Update(float dt) override;

    // Saves fail now and the board is what the player sees.
    bool Wanted() const;

  private:
    ui::Button* button_ = nullptr;
};

}  // namespace mr

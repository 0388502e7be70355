#pragma once
#include "screens/BoardBanner.h"

namespace mr {

struct GameContext;

// "New version — tap to update": shown over the board while a newer build of the game waits in
// the shell, and only there, so an update never interrupts anything. A tap saves the game, then
// hands over to the new build.
class UpdatePrompt : public BoardBanner {
  public:
    explicit UpdatePrompt(GameContext& ctx);

    void ButtonUpdate();

    // Whether the prompt may show now: a build waits and the board is what the player sees.
    bool Wanted() const override;

  private:
    bool updating_ = false;
};

}  // namespace mr

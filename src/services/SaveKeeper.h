#pragma once
#include "engine/Node.h"

namespace mr {

struct GameContext;

// Asks the device to keep the save from its clean-up once the player has something to lose: the
// first merge of an application start, never its first frame (browsers weigh how a site is used
// when they decide, and a request nobody's play led to is the one most often refused). Asked at
// most once per start.
class SaveKeeper : public Node {
  public:
    explicit SaveKeeper(GameContext& ctx);
    void Start() override;

  private:
    void Ask();
    GameContext& ctx_;
};

}  // namespace mr

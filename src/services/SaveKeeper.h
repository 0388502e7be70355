#pragma once
#include "engine/Event.h"
#include "engine/Node.h"

namespace mr {

struct GameContext;

// Asks the device to keep the save from its clean-up once the player has something to lose: the
// first merge of an application start, never its first frame (browsers weigh how a site is used
// when they decide, and a request nobody's play led to is the one most often refused). Asked at
// most once per start. `merged` is the board's merge event (BoardContext::onMergeProduced), handed
// in by the scene so that the services need not know the board.
class SaveKeeper : public Node {
  public:
    SaveKeeper(GameContext& ctx, Event<int, int>& merged);
    void Start() override;

  private:
    void Ask();
    GameContext& ctx_;
    Event<int, int>& merged_;
};

}  // namespace mr

#pragma once
#include <string>
#include <vector>

#include "engine/Node.h"

namespace mr {

struct GameContext;

// Ambient sound: whenever its source is quiet, waits a random 0.25 to 1 s and plays one of its
// clips at random.
class RepeatPlayRandomSound : public Node {
  public:
    explicit RepeatPlayRandomSound(GameContext& ctx, std::vector<std::string> clips = {});

    std::vector<std::string> clips;  // names of the sound manager's sounds
    float minDelay = 0.25f;
    float maxDelay = 1;
    float playNext = 0;  // seconds left before the next clip

    // The source is still playing its last clip.
    bool SourcePlaying() const;
    // Clips played so far.
    int PlayCount() const { return plays_; }

    void Start() override;
    void Update(float dt) override;

  private:
    GameContext& ctx_;
    double playingUntil_ = -1;  // game time at which the source's clip ends
    int plays_ = 0;
};

}  // namespace mr

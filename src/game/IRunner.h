#pragma once
#include <functional>
#include <memory>

#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Node.h"

namespace mr {

class IRunner;

// The runners' class-level events (process state, reached with ctx.process.Get<RunnerEvents>()).
// They outlive the scene, so a scene object keeps its subscription on its own node (Listen, or a
// Connection member) and the handler ends with the object.
struct RunnerEvents {
    // A lead runner made its first step.
    Event<IRunner*> PlayerStarted;
    // A side's final death: the run is over for that side.
    Event<IRunner*> PlayerDied;
};

// Why a side's run ended, as the end card tells it: where the runner's hazard code decided the
// death, or the finish line.
struct RunEndCause {
    enum class Kind { None, Finish, Edge, Hole, Trap, Thorns };
    Kind kind = Kind::None;
    int trap = -1;       // the TrapType's code, for Kind::Trap
    bool rival = false;  // the Battle rival's side ended the run
    int followers = 0;   // Kind::Finish: the followers the finisher brought
};
inline const char* RunEndKindName(RunEndCause::Kind k) {
    switch (k) {
        case RunEndCause::Kind::Finish:
            return "finish";
        case RunEndCause::Kind::Edge:
            return "edge";
        case RunEndCause::Kind::Hole:
            return "hole";
        case RunEndCause::Kind::Trap:
            return "trap";
        case RunEndCause::Kind::Thorns:
            return "thorns";
        case RunEndCause::Kind::None:
            break;
    }
    return "none";
}

// What the game manager needs of a runner (a lead runner or a follower). The runner behaviour
// proper implements it; HeadlessRunner is the minimal one that lets a run start, win and lose.
class IRunner : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    using Node::Node;

    // Makes this runner the opponent's (true) or the player's (false).
    virtual void SetPlayerAI(bool isAI) = 0;
    // The revive was granted: work out where to stand again and ask the game manager for a new
    // lead runner there (GameManager::AddPlayer).
    virtual void PayerRevive() = 0;
    // The revive failed or was skipped: the final death of this side.
    virtual void PayerDie() = 0;
    // Starts the short invincibility after a revive.
    virtual void StartCountDownTime() = 0;
    // The visual effect of a helper joining the chain.
    virtual void AddFollowerEffect() = 0;
    // Where a follower of this runner appears (world position).
    virtual Vec3 FollowChildSpwanPos() const = 0;
    // What killed this runner (Kind::None while it lives, or when the runner cannot tell).
    virtual RunEndCause DeathReason() const { return {}; }

    // The Battle marker over the player's lead runner; never on the rival's side.
    void SetPlayerMark() {
        if (isAI || playerMark) return;
        playerMark = Add<Node>("playerMark");
    }
    // Hands the marker to `next` (a follower taking the lead).
    void PassPlayerMark(IRunner& next) {
        if (!playerMark) return;
        playerMark->SetParent(&next);
        playerMark->localPosition = {0, 0, 0};
        playerMark->localScale = {1, 1, 1};
        next.playerMark = playerMark;
        playerMark = nullptr;
    }

    // A runner can leave the scene while the run goes on (a later fall through the same hole takes
    // whatever lies below, bodies too): the runners next to it in its chain and whoever set
    // `onLeave` (the game manager, which keeps the lead runners and the chains) stop pointing at
    // it here. A runner class that overrides OnDestroy calls this one.
    void OnDestroy() override {
        if (followParent && followParent->followChild == this) followParent->followChild = nullptr;
        if (followChild && followChild->followParent == this) followChild->followParent = nullptr;
        followParent = followChild = nullptr;
        if (onLeave) onLeave(*this);
    }
    std::function<void(const IRunner&)> onLeave;

    Node* playerMark = nullptr;       // the Battle marker, when this runner carries it
    bool isAI = false;                // the opponent's side
    bool isDie = false;               // this runner has died
    bool isFollower = false;          // trails a lead runner instead of leading
    float movingTime = 0.3f;          // seconds per step
    IRunner* followParent = nullptr;  // the runner this one trails
    IRunner* followChild = nullptr;   // the runner trailing this one
};

// A runner template: makes a fresh runner of one character, not yet in the scene.
using RunnerTemplate = std::function<std::unique_ptr<IRunner>()>;

}  // namespace mr

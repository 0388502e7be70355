#pragma once
#include <array>
#include <string>

#include "engine/Scheduler.h"
#include "game/GameContext.h"
#include "runner/FieldObjects.h"

namespace mr {

class PlayerController;

// A coin, gem or energy chip on a tile: it spins and bobs until a side's lead runner touches it,
// then flies up and goes. Coins and gems count for the player's run whoever takes them; an
// energy chip fills the collector's energy, and an invincible runner leaves it where it is.
class GoldController : public FieldPickup {
  public:
    void* CastTo(CastKey key) override { return CastStep<FieldPickup>(this, key); }

    static constexpr float BOB_HEIGHT = 1, BOB_HALF = 0.5f;  // units, seconds up (and down)
    static constexpr float FLY_HEIGHT = 15, FLY_TIME = 1;    // the fly-off after collection
    static constexpr float SPIN_PER_FRAME = -5;              // degrees

    // `kind`: GemCoin, EnergyChip, or None for a coin.
    GoldController(GameContext& ctx, TileThing kind);

    bool stopBounce = false;  // collected: the bob has ended
    bool collected = false;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    GameContext& ctx_;
    float bobT_ = 0;
    float flyT_ = -1;  // seconds of the fly-off, < 0 before it
    Vec3 flyFrom_;
};

// The love or cry a waiting helper shows as the player's runner comes near or goes past. Each
// helper shows at most one: love on the far approach (6 in 10) or the near one (8 in 10), or a
// cry once the runner has passed without a love.
class HelperEmoji : public Node {
  public:
    enum class Reaction { None, Love, Cry };
    static constexpr int LOVE_LOOKS = 3, CRY_LOOKS = 2;

    explicit HelperEmoji(GameContext& ctx);

    bool isShowFront = false, isShowMiddle = false, isShowBehide = false;
    bool isShowEmoji = false;
    float playerPos = 0, helperPos = 0;
    Reaction reaction = Reaction::None;
    int look = 0;        // which love or cry effect plays
    float shownFor = 0;  // seconds since it started (drawing)

    void Update(float dt) override;

  private:
    void Play(Reaction r);

    GameContext& ctx_;
};

// A helper waiting on a tile: a character drawn from the levels unlocked on the merge board. A
// lead runner that is not invincible takes it into its chain as a follower; for an invincible
// player it turns solid and cannot be taken.
class HelpController : public FieldPickup {
  public:
    void* CastTo(CastKey key) override { return CastStep<FieldPickup>(this, key); }

    static constexpr float GO_DELAY = 0.1f;

    explicit HelpController(GameContext& ctx);

    std::string helperIndex = "001";  // the helper's character, three digits
    int helperLevel = 1;              // the same as a number (its look)
    HelperEmoji* emoji = nullptr;
    bool collected = false;

    void Start() override;
    void Update(float dt) override;
    void OnTriggerEnter(Collider& other) override;

  private:
    GameContext& ctx_;
};

// The three-digit character id of a helper drawn from `unlockPlaneLevel` unlocked levels.
std::string HelperIndexFor(int drawn);

}  // namespace mr

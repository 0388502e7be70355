/*
 * Decides what happens when a lead runner touches a coin, gem, chip or helper, and how a helper
 * reacts as the player comes near. Pick-ups and helpers share one pattern: LeadRunner filters the
 * contact, then `collected` is set and the collider disabled so the thing is taken once. A helper
 * draws its identity in Start, which must run before a contact passes it to AddPlayFollower.
 * Helper identities and reactions both draw from ctx_.runRandom, so an extra draw shifts those
 * after it.
 */
#include "runner/Pickups.h"

#include <cstdio>

#include "data/MergeDataManager.h"
#include "engine/Physics.h"
#include "game/CoinManager.h"
#include "game/GameManagerStatics.h"
#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/SoundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"

namespace mr {

namespace {

// The runner behind a contact when it is a side's lead runner (followers carry another tag).
PlayerController* LeadRunner(Collider& other) {
    if (!other.owner || other.Tag() != "Player") return nullptr;
    return As<PlayerController>(other.owner);
}

// Distance along the run, ignoring height: a runner at x 3, z 2 is at 5, so a helper at x 6, z 5
// is 6 ahead.
float Progress(const Vec3& p) {
    return p.x + p.z;
}

}  // namespace

// Turns a zero-based draw into a one-based, zero-padded id: 0 gives "001" and 11 gives "012".
std::string HelperIndexFor(int drawn) {
    char id[16];
    std::snprintf(id, sizeof id, "%03d", drawn + 1);
    return id;
}

// ---------------------------------------------------------------------------------------------
// Coins, gems and chips

GoldController::GoldController(GameContext& ctx, TileThing k) : FieldPickup(k), ctx_(ctx) {
    name = "gold";
}

void GoldController::Start() {
    bobT_ = 0;
}

void GoldController::Update(float dt) {
    spin += SPIN_PER_FRAME;
    if (flyT_ >= 0) {
        flyT_ += dt;
        SetWorldPosition(flyFrom_ + Vec3{0, FLY_HEIGHT * std::min(1.0f, flyT_ / FLY_TIME), 0});
        if (flyT_ >= FLY_TIME && !IsDestroying()) Destroy();
        return;
    }
    if (stopBounce) return;
    // Up to the top in half a second and back down in the other half, over and over.
    bobT_ = std::fmod(bobT_ + dt, 2 * BOB_HALF);
    // A triangle wave: with BOB_HALF at 0.5, bobT_ 0.25 and 0.75 both give a share of 0.5, one
    // rising and one falling.
    const float share = bobT_ < BOB_HALF ? bobT_ / BOB_HALF : 2 - bobT_ / BOB_HALF;
    bob = BOB_HEIGHT * share;
}

void GoldController::OnTriggerEnter(Collider& other) {
    PlayerController* runner = LeadRunner(other);
    if (!runner || collected) return;
    ctx_.Sound().PlaySound("coin", true, 1);
    if (isGem) {
        ctx_.Control().Collect(RunPickup::Gem);
    } else if (!isEnergy) {
        ctx_.Coins().AddCoins(1);
        ctx_.Control().Collect(RunPickup::Coin);
    } else {
        // An invincible runner leaves the chip for later.
        if (runner->isInInvincibleMode) return;
        runner->AddEnergyShip();
    }
    // The chip's early return skips this, so a chip left by an invincible runner stays
    // collectable.
    collected = true;
    stopBounce = true;
    if (Collider* c = GetCollider()) c->enabled = false;
    // Adds the current bob to the start height before clearing it, so the flight begins at the
    // bobbed height.
    flyFrom_ = WorldPosition() + Vec3{0, bob, 0};
    bob = 0;
    flyT_ = 0;
}

// ---------------------------------------------------------------------------------------------
// Helper reactions

HelperEmoji::HelperEmoji(GameContext& ctx) : Node("helperEmoji"), ctx_(ctx) {}

void HelperEmoji::Play(Reaction r) {
    reaction = r;
    look = ctx_.runRandom.Range(0, r == Reaction::Love ? LOVE_LOOKS : CRY_LOOKS);
    shownFor = 0;
    isShowEmoji = true;
}

void HelperEmoji::Update(float dt) {
    if (reaction != Reaction::None) shownFor += dt;
    if (!ctx_.Run().mPlayerController) return;
    playerPos = Progress(ctx_.Run().mPlayerController->WorldPosition());
    helperPos = Progress(WorldPosition());
    if (isShowEmoji) return;
    Random& random = ctx_.runRandom;
    const float ahead = helperPos - playerPos;
    // The limit is redrawn on each update while the helper is ahead: a gap of 8 passes only on a
    // draw of 8 or more. The flag is set even when the roll below fails, so that roll isn't
    // repeated next update.
    if (!isShowFront && ahead > 0 && ahead <= static_cast<float>(random.Range(6, 12))) {
        if (random.Range(0, 10) <= 5) Play(Reaction::Love);
        isShowFront = true;
    }
    if (isShowEmoji) return;
    if (!isShowMiddle && ahead > 0 && ahead <= static_cast<float>(random.Range(1, 4))) {
        if (random.Range(0, 10) <= 7) Play(Reaction::Love);
        isShowMiddle = true;
    }
    if (isShowEmoji || isShowBehide) return;
    const float behind = playerPos - helperPos;
    if (behind > 0 && behind <= static_cast<float>(random.Range(6, 8))) {
        Play(Reaction::Cry);
        isShowBehide = true;
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

HelpController::HelpController(GameContext& ctx) : FieldPickup(TileThing::Helper), ctx_(ctx) {
    name = "helper";
    emoji = Add<HelperEmoji>(ctx);
}

void HelpController::Start() {
    const int unlocked = std::max(1, ctx_.mergeData.UnlockPlaneLevel());
    const int a = ctx_.runRandom.Range(0, unlocked);
    helperIndex = HelperIndexFor(a);
    helperLevel = a + 1;
}

void HelpController::Update(float) {
    const auto* player = PlayerRunner(ctx_.Run());
    if (!player || collected) return;
    // Follows the player's runner only; OnTriggerEnter tests the runner that actually touched,
    // which may be an AI.
    if (Collider* c = GetCollider()) c->isTrigger = !player->isInInvincibleMode;
}

void HelpController::OnTriggerEnter(Collider& other) {
    PlayerController* runner = LeadRunner(other);
    if (!runner || collected || runner->isInInvincibleMode) return;
    // Set before the delayed Destroy, so contacts during GO_DELAY can't add a second follower.
    collected = true;
    if (Collider* c = GetCollider()) c->enabled = false;
    ctx_.Sound().PlaySound("coin", true, 1);
    DelayActoin(GO_DELAY, [this] { Destroy(); });
    ++ctx_.process.Get<GameManagerStatics>().HelperCount;
    ctx_.Control().AddPlayFollower(helperIndex, runner->isAI);
}

}  // namespace mr

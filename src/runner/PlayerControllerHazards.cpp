// A runner's hazards and ends: landing on traps, falling, thorns, dying and reviving, and the
// invincibility counts.
#include "runner/PlayerController.h"

#include <algorithm>
#include <cmath>

#include "data/LevelDataManager.h"
#include "game/GameScreens.h"
#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "runner/FieldObjects.h"
#include "runner/GroundManager.h"
#include "runner/RunRunners.h"
#include "runner/TrapController.h"

namespace mr {

namespace {

// A revive offer needs more than this many points.
constexpr int REVIVE_SCORE = 120;
// Colours the traps leave on a runner.
constexpr uint32_t BURN_COLOR = 0x2A2220;
constexpr uint32_t GUI_SHOU_COLOR = 0x8E6CFF;
constexpr uint32_t FROZEN_COLOR = 0xA8E6FF;

// Blends each 8-bit channel on its own, so none carries into its neighbour: t 0 gives `a`, t 1
// gives `b`, and a channel going from 0x00 to 0xFF at t 0.5 comes to 127.5 and rounds to 128. `t`
// has to stay within 0 … 1, or a channel could leave its 8 bits.
uint32_t MixRgb(uint32_t a, uint32_t b, float t) {
    auto ch = [t](uint32_t x, uint32_t y, int shift) {
        const float u = static_cast<float>((x >> shift) & 0xFF), v = static_cast<float>((y >> shift) & 0xFF);
        return static_cast<uint32_t>(std::lround(u + (v - u) * t)) << shift;
    };
    return ch(a, b, 16) | ch(a, b, 8) | ch(a, b, 0);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Hazards

// Each death names its cause before Die: the end of the run (and its card) follows from inside
// Die, and reads it there. A death Die refuses (after the finish) leaves no cause.
void PlayerController::TrapLanding(TrapController& trap) {
    deathCause = DeathCause::Trap;
    deathTrap = trap.trapType;
    Die(false);
    if (!isDie) deathCause = DeathCause::None;
    PlaySound("trap", 1, false);
    localScale -= Vec3{0.1f, 0.1f, 0.1f};
    trap.sprung = true;
    const Vec3 at = WorldPosition();
    const Vec3 below = at + Vec3{0, -0.5f, 0};
    switch (trap.trapType) {
        case TrapType::DEFAULT_TRAP: {
            const float t = ctx_.runRandom.Value();
            if (FieldEffect* e = Burst(EffectKind::DeathCube, below, 2.5f))
                e->colorA = MixRgb(deathParticleOtherColor, deathParticleColor, t);
            theChild.visible = false;
            break;
        }
        case TrapType::WATER_TRAP:
            // The ice closes over the water where the runner went down, frozen, sinking.
            Burst(EffectKind::FreezeCube, below);
            theChild.frozen = true;
            theChild.tint = FROZEN_COLOR;
            Fall();
            break;
        case TrapType::FIRE_TRAP:
            Burst(EffectKind::Fire, at);
            theChild.tint = BURN_COLOR;
            break;
        case TrapType::NEONLIGHT_TRAP:
        case TrapType::GUIHUO_TRAP:
            Burst(EffectKind::GuiHuo, at);
            theChild.visible = false;
            break;
        case TrapType::TRNADO_TRAP:
            theChild.tornado = true;
            Burst(EffectKind::Tornado, at);
            theChild.visible = false;
            break;
        case TrapType::CASHBOX_TRAP:
            Burst(EffectKind::CashBox, below);
            trap.OpenCase();
            theChild.visible = false;
            break;
        case TrapType::TNTGROUND_TRAP:
            Burst(EffectKind::TntGround, below);
            theChild.tornado = true;
            Burst(EffectKind::Tornado, at);
            theChild.visible = false;
            trap.SetActive(false);
            break;
        case TrapType::MOVING_TRAP:
        case TrapType::THORNS_TRAP:
        case TrapType::JET_TRAP:
            break;
    }
}

void PlayerController::FallIntoHole() {
    // What lies below: nothing, or a sunk moving trap, which may not stop the fall.
    Node* below = nullptr;
    if (Engine* engine = GetEngine()) {
        const RayHit hit = engine->GetPhysics().Raycast(WorldPosition(), dir::down, 10, false);
        if (hit && hit.collider->owner) below = hit.collider->owner;
    }
    const auto* sunk = As<TrapController>(below);
    deathCause = DeathCause::Fall;
    fellOffEdge = GroundManager::IsVectorOutGround(WorldPosition());
    fellIntoSunkTrap = sunk && sunk->trapType == TrapType::MOVING_TRAP;
    Die(false);
    if (!isDie) {
        deathCause = DeathCause::None;
        fellOffEdge = fellIntoSunkTrap = false;
    }
    PlaySound("falling", 1, false);
    if (below) below->Destroy();
    localScale -= Vec3{0.1f, 0.1f, 0.1f};
    Fall();
}

RunEndCause PlayerController::DeathReason() const {
    RunEndCause c;
    if (!isDie) return c;
    switch (deathCause) {
        case DeathCause::Fall:
            if (fellIntoSunkTrap) {
                c.kind = RunEndCause::Kind::Trap;
                c.trap = static_cast<int>(TrapType::MOVING_TRAP);
            } else {
                c.kind = fellOffEdge ? RunEndCause::Kind::Edge : RunEndCause::Kind::Hole;
            }
            break;
        case DeathCause::Trap:
            c.kind = RunEndCause::Kind::Trap;
            c.trap = static_cast<int>(deathTrap);
            break;
        case DeathCause::Thorn:
            c.kind = RunEndCause::Kind::Thorns;
            break;
        case DeathCause::None:
            break;
    }
    return c;
}

// Raises the flag and moves nothing itself, so a second call changes nothing.
void PlayerController::Fall() {
    falling = true;
}

void PlayerController::ThornContact(Node& thorn) {
    const Vec3 tp = thorn.WorldPosition();
    if (ctx_.Run().currentTheme == E_WorldTheme::Halloween) {
        Burst(EffectKind::GuiShou, tp + Vec3{0, 0.5f, 0});
        theChild.tint = GUI_SHOU_COLOR;
        // Impaled on the thorn.
        SetWorldPosition(tp + Vec3{0, 0.75f, 0});
        deathCause = DeathCause::Thorn;
        Die(true);
    } else {
        const float t = ctx_.runRandom.Value();
        if (FieldEffect* e = Burst(EffectKind::DeathCube, tp + Vec3{0, 0.5f, 0}, 2.5f))
            e->colorA = MixRgb(deathParticleOtherColor, deathParticleColor, t);
        deathCause = DeathCause::Thorn;
        Die(true);
        theChild.visible = false;
    }
    if (!isDie) deathCause = DeathCause::None;
    PlaySound("thornTrap", 1, false);
}

void PlayerController::OnTriggerEnter(Collider& other) {
    if (ctx_.Run().gameState == GameState::GameOver || isFollower || isDie || !other.owner) return;
    const std::string& what = other.Tag();
    if (what == "Thorn") {
        if (!isInInvincibleMode) ThornContact(*other.owner);
    } else if (what == "ReplaceItem") {
        PlaySound("item");
        Burst(EffectKind::HitReplaceItem, other.owner->WorldPosition());
        other.owner->Destroy();
        if (GroundManager* g = Ground()) g->EnableAllHiddenGround(EffectKind::HitReplaceItem);
    } else if (what == "InvisibleItem") {
        PlaySound("invincible");
        Burst(EffectKind::HitInvisibleItem, other.owner->WorldPosition(), 1);
        other.owner->Destroy();
        if (!isCountingDownTime) {
            StartCountDownTime();
            for (IRunner* f : SideFollowers()) f->StartCountDownTime();
        }
    }
}

void PlayerController::Die(bool isThorns) {
    const RunState& run = ctx_.Run();
    // Past the finish line a runner cannot die.
    if (run.levelSuccess && run.currentGameMode != GameMode::Endless) return;
    isDie = true;
    const auto& side = SideFollowers();
    if (side.empty() || isFollower) {
        // The rival's side, or the player's without a revive screen in the scene (the offer cannot
        // be made), ends here.
        if (isAI || run.currentGameMode == GameMode::Battle || ctx_.Score().Score() <= REVIVE_SCORE ||
            run.isReviveShow || run.hasRevive || !ctx_.Screens().revivePanel) {
            PayerDie();
            return;
        }
        ctx_.Control().GameRevive();
        return;
    }
    IRunner* lead = side.front();
    PlayerController* next = FollowerRunner(run, isAI, 0);
    if (run.currentGameMode == GameMode::Battle) PassPlayerMark(*lead);
    lead->isFollower = false;
    // Both ends of the link go: a dead runner leads no chain, and each end of a link may leave the
    // scene first, so neither may be left pointing at the other.
    if (IRunner* front = lead->followParent; front && front->followChild == lead)
        front->followChild = nullptr;
    lead->followParent = nullptr;
    lead->tag = "Player";
    if (isAI) lead->isAI = true;
    ctx_.Control().FollowerTakesLead(isAI);
    if (next && !isThorns) next->SwitchDirection(StepMove());
}

void PlayerController::PayerDie() {
    isDie = true;
    if (ctx_.Run().gameState != GameState::Playing) return;
    ctx_.Sound().StopMusic();
    ctx_.process.Get<RunnerEvents>().PlayerDied.Invoke(this);
}

void PlayerController::PayerRevive() {
    // On the tile it came from into the one where it died.
    const Vec3 pos = IsRoll() ? RevivePosition(lastPosition, RollMove(tapDirection))
                              : RevivePosition(hopTo_, hopTo_ - hopFrom_);
    ctx_.Control().AddPlayer(pos);
}

// ---------------------------------------------------------------------------------------------
// Invincibility

void PlayerController::StartCountDownTime() {
    // The earlier sequence has to go first, or two would tick the same movingTime and the older
    // one would zero the handle of the newer.
    StopTimer(countdown_);
    BeginInvincible(movingTime, limitedMovingTime);
    countdown_ = StartSequence(std::make_unique<FunctionSequence>([this]() -> std::optional<double> {
        // The ground is looked up again at each tick instead of being captured, so the sequence
        // holds no pointer to it between ticks. Without a ground, theTimeToCount serves as the
        // length and nothing is revealed.
        GroundManager* g = Ground();
        if (TickItem(movingTime, g ? g->invincibleTime : theTimeToCount)) {
            if (g) g->EnableAllHiddenGround(EffectKind::HitInvisibleItem);
            return InvincibilityState::TICK;
        }
        countdown_ = 0;
        return std::nullopt;
    }));
}

void PlayerController::StartCountDownTimeInBattle() {
    // Shares `countdown_` with the item's count, so starting either one stops the other and a
    // runner has one count at a time.
    StopTimer(countdown_);
    theTimeToCountInBattle = LevelDataManager::theMaxGetEnergyInBattle;
    BeginInvincible(movingTime, limitedMovingTime);
    countdown_ = StartSequence(std::make_unique<FunctionSequence>([this]() -> std::optional<double> {
        if (TickBattle(movingTime, LevelDataManager::theMaxGetEnergyInBattle)) {
            if (GroundManager* g = Ground()) g->EnableAllHiddenGround(EffectKind::HitInvisibleItem);
            return InvincibilityState::TICK;
        }
        countdown_ = 0;
        return std::nullopt;
    }));
}

void PlayerController::AddEnergyShip() {
    if (isInInvincibleMode) return;
    constexpr float FULL = LevelDataManager::theMaxGetEnergyInBattle;
    // The fill skill is the player's: the rival's chips give one each. A bar holds no more than full.
    const int chip = isAI ? 1 : LevelDataManager::EnergyPerChip(ctx_.levelData.SkillFillLevel());
    theNumGetEnergyInBattle = std::min(theNumGetEnergyInBattle + static_cast<float>(chip), FULL);
    const RunState& run = ctx_.Run();
    if (run.currentGameMode == GameMode::Battle) {
        // Each side's lead runner with a full bar that is not yet invincible takes its 3 s.
        for (PlayerController* lead : {PlayerRunner(run), RivalRunner(run)})
            if (lead && lead->theNumGetEnergyInBattle >= FULL && !lead->isInInvincibleMode)
                lead->StartCountDownTimeInBattle();
        return;
    }
    if (theNumGetEnergyInBattle < FULL) return;
    PlaySound("invincible");
    if (isCountingDownTime) return;
    StartCountDownTime();
    for (IRunner* f : SideFollowers()) f->StartCountDownTime();
}

}  // namespace mr

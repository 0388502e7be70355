#include "runner/TrapController.h"

#include "engine/Engine.h"
#include "game/RunState.h"
#include "runner/FieldObjects.h"
#include "runner/PlayerController.h"

namespace mr {

TrapController::TrapController(GameContext& ctx, TrapType type, E_WorldTheme th, bool dark)
    : Node(TrapTypeName(type)), trapType(type), theme(th), surfaceDark(dark), ctx_(ctx) {
    // Where the tile's box was: a runner's downward ray meets the trap as it would the tile.
    const float lift = type == TrapType::MOVING_TRAP ? 0 : TILE_HALF_HEIGHT;
    tag = type == TrapType::MOVING_TRAP ? "Ground" : "Trap";
    AddCollider({0, lift, 0}, {1, 2 * TILE_HALF_HEIGHT, 1});
    if (type == TrapType::THORNS_TRAP || type == TrapType::JET_TRAP) {
        Node* t = Add<Node>("Thorn");
        if (type == TrapType::THORNS_TRAP) {
            // Sunk in the trap while down; risen, it fills a runner's body on this tile.
            t->tag = "Thorn";
            t->AddCollider({0, 0.2f, 0}, {0.6f, 0.5f, 0.6f}, true);
        } else {
            // The jet's nozzle is harmless; its flame, out only at the top, kills.
            Node* flame = t->Add<Node>("Flame");
            flame->tag = "Thorn";
            flame->AddCollider({0, 0.6f, 0}, {0.5f, 1.0f, 0.5f}, true);
            flame->SetActive(false);
        }
    }
    if (type == TrapType::CASHBOX_TRAP) {
        Add<Node>("Case");
        Add<Node>("CaseOpen")->SetActive(false);
    }
}

float TrapController::ThornHeight() const {
    return theme == E_WorldTheme::Halloween ? 1.0f : 0.6f;
}

PlayerController* TrapController::FindWatched() const {
    Engine* e = GetEngine();
    if (!e) return nullptr;
    return As<PlayerController>(e->FindWithTag("Player"));
}

bool TrapController::StillInRun(const PlayerController* runner) const {
    const RunState* run = ctx_.runState;
    if (!runner || !run) return false;
    if (runner == run->mPlayerController || runner == run->otherPlayerController) return true;
    for (const auto* side : {&run->followers, &run->otherfollowers})
        for (const IRunner* f : *side)
            if (f == runner) return true;
    return false;
}

void TrapController::OpenCase() {
    if (Node* c = Find("Case")) c->SetActive(false);
    if (Node* o = Find("CaseOpen")) o->SetActive(true);
}

void TrapController::Start() {
    parentPlayerController = FindWatched();
    thorn = Find("Thorn");
    if (thorn) {
        thornStart_ = thorn->localPosition;
        flame_ = thorn->Find("Flame");
    }
    trapStart_ = localPosition;
    switch (trapType) {
        case TrapType::THORNS_TRAP:
        case TrapType::JET_TRAP:
            motion_.emplace(trapType, thornMovingSpeed, ThornHeight());
            break;
        case TrapType::MOVING_TRAP:
            motion_.emplace(trapType, movingTrapSpeed, originalPosY);
            break;
        default:
            break;
    }
}

void TrapController::Update(float dt) {
    animTime += dt;
    if (!motion_ || motion_->Stopped()) return;
    TrapWatch watch;
    if (trapType == TrapType::MOVING_TRAP) {
        // A runner the game manager no longer holds (one replaced at a revive or a new run) may be
        // gone: watch the one that leads now.
        if (!StillInRun(parentPlayerController)) parentPlayerController = FindWatched();
        if (parentPlayerController) {
            watch.exists = true;
            watch.invincible = parentPlayerController->isInInvincibleMode;
            watch.distance = Distance(WorldPosition(), parentPlayerController->WorldPosition());
        }
    }
    motion_->Advance(dt, watch);
    if (trapType == TrapType::MOVING_TRAP) {
        localPosition.y = trapStart_.y + motion_->Offset();
    } else if (thorn) {
        thorn->localPosition = thornStart_ + Vec3{0, motion_->Offset(), 0};
        if (flame_ && flame_->ActiveSelf() != motion_->FlameShown()) flame_->SetActive(motion_->FlameShown());
    }
}

}  // namespace mr

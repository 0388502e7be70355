#include "runner/FinishLine.h"

#include "engine/Physics.h"
#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/SoundManager.h"

namespace mr {

namespace {

// One far edge of a light tile of the line: touching it is leaving the line.
class FinishEdge : public Node {
  public:
    FinishEdge(FinishLine& line, const Vec3& center, const Vec3& size) : Node("finishEdge"), line_(line) {
        AddCollider(center, size, true);
    }
    void OnTriggerEnter(Collider& other) override {
        if (other.owner && other.Tag() == "Player") line_.Crossed(*other.owner);
    }

  private:
    FinishLine& line_;
};

// The camera-stop zone: the finish row's dark line, just before the line itself. The first lead
// runner of either side to step on it starts the camera's brake.
class CameraStop : public Node {
  public:
    CameraStop(FinishLine& line, const Vec3& center) : Node("cameraStop"), line_(line) {
        AddCollider(center, Vec3{0.9f, 1.2f, 0.9f}, true);
    }
    void OnTriggerEnter(Collider& other) override {
        if (other.owner && other.Tag() == "Player") line_.EnteredCameraStop();
    }

  private:
    FinishLine& line_;
};

}  // namespace

FinishLine::FinishLine(GameContext& ctx) : Node("finishLine"), ctx_(ctx) {
    // Placed at the line's first light tile; its tiles follow along (1, 0, -1). A runner leaves
    // a tile by +x or by +z, so each tile has a thin edge on both of those sides.
    for (int i = 0; i < TILES; ++i) {
        const Vec3 tile{static_cast<float>(i), 0, static_cast<float>(-i)};
        Add<FinishEdge>(*this, tile + Vec3{0.5f, 0.6f, 0}, Vec3{0.1f, 1.2f, 1});
        Add<FinishEdge>(*this, tile + Vec3{0, 0.6f, 0.5f}, Vec3{1, 1.2f, 0.1f});
    }
    // The dark line of the same row starts one tile back along -x and has one tile more.
    for (int i = 0; i < TILES + 1; ++i)
        Add<CameraStop>(*this, Vec3{static_cast<float>(i - 1), 0.6f, static_cast<float>(-i)});
    SetFinishEnable(false);
}

void FinishLine::SetFinishEnable(bool enable) {
    startFinish = enable;
    for (const auto& c : Children())
        if (Collider* col = c->GetCollider()) col->enabled = enable;
}

void FinishLine::Crossed(Node& runner) {
    if (!startFinish || ctx_.Run().levelSuccess) return;
    const auto* r = As<IRunner>(&runner);
    ctx_.Control().GameSuccess(!(r && r->isAI));
    ++crossings;
    ctx_.Sound().PlaySound("levelWin");
}

void FinishLine::EnteredCameraStop() {
    if (startFinish && !ctx_.Run().levelCameraStop) ctx_.Control().EnterCameraStop();
}

}  // namespace mr

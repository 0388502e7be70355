#include "merge/MergePlane.h"

#include <algorithm>
#include <cmath>

#include "data/MergeDataManager.h"
#include "game/GameContext.h"
#include "game/PlayerCharacter.h"
#include "game/SoundManager.h"
#include "gfx/Canvas.h"
#include "merge/MergeStatics.h"
#include "merge/ParkingPlace.h"
#include "merge/board/BoardContext.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {

namespace {

// The unit's one level badge: a navy disc in a white ring, so the white digits read on a white
// snowball as well as on a black penguin. It sits at the picture's lower right, where the
// characters keep clear of their faces.
class LevelBadge : public ui::Widget {
  public:
    static constexpr float SIDE = 48;
    explicit LevelBadge(GameContext& ctx) : ui::Widget(ctx, "levelTag") { size = {SIDE, SIDE}; }
    void Draw(gfx::Canvas& canvas) override {
        const float r = SIDE / 2;
        canvas.FillCircle(r, r + 2, r, gfx::Color{0, 0, 0, 70});
        canvas.FillCircle(r, r, r, gfx::Color::Hex(0xFFFFFF));
        canvas.FillCircle(r, r, r - 4, gfx::Color::Hex(0x26305E));
    }
};

// A soft oval under a unit that is lifted off the board.
class DragShadow : public ui::Widget {
  public:
    explicit DragShadow(GameContext& ctx) : ui::Widget(ctx, "dragShadow") { size = {120, 34}; }
    void Draw(gfx::Canvas& canvas) override {
        canvas.FillColor(gfx::Color{10, 6, 30, 70});
        canvas.BeginPath();
        canvas.Ellipse(60, 17, 60, 17);
        canvas.Fill();
        canvas.FillColor(gfx::Color{10, 6, 30, 80});
        canvas.BeginPath();
        canvas.Ellipse(60, 17, 40, 11);
        canvas.Fill();
    }
};

}  // namespace

MergePlane::MergePlane(GameContext& ctx, BoardContext& board, int lvl)
    : BoardPiece(ctx, board, "Plane_Name_" + CharacterId(lvl)),
      ctx_(ctx),
      level(lvl),
      serial_(++ctx.process.Get<MergeStatics>().planeSerial) {
    tag = TAG;
    draggable = true;
    size = {150, 150};
    depth = DEPTH_REST;

    dragShadow = Add<DragShadow>(ctx);
    dragShadow->localPosition = {0, 56, 0};
    dragShadow->depth = DEPTH_REST - 1;
    dragShadow->SetActive(false);

    sprite = Add<ui::Sprite>(ctx, "sprite", "char_" + CharacterId(lvl));
    sprite->size = {140, 140};
    sprite->depth = DEPTH_REST;

    levelTag = Add<LevelBadge>(ctx);
    levelTag->anchor = {0, 0};
    levelTag->localPosition = {122, 120, 0};
    levelTag->depth = DEPTH_REST + 1;
    levelTag->SetActive(false);  // shown when the unit first becomes active
    levelLabel = levelTag->Add<ui::Label>(ctx, "levelLabel");
    levelLabel->size = {LevelBadge::SIDE, LevelBadge::SIDE};
    levelLabel->fontSize = 25;
    levelLabel->outlineWidth = 2;
    levelLabel->outlineColor = gfx::Color::Hex(0x10142E);
    levelLabel->depth = DEPTH_REST + 2;

    earnObj = Add<ui::Widget>(ctx, "earnObj");
    earnObj->size = {0, 0};
    earnObj->SetActive(false);
    earnLabel = earnObj->Add<ui::Label>(ctx, "earnLabel");
    earnCoin_ = earnLabel->Add<ui::Sprite>(ctx, "earnCoin", "coin");
    earnCoin_->size = {POP_COIN, POP_COIN};
    earnCoin_->depth = 9;
    earnLabel->size = {220, 44};
    earnLabel->fontSize = POP_FONT;
    earnLabel->color = gfx::Color::Hex(0xFFE066);
    earnLabel->outlineWidth = 4;
    earnLabel->depth = 9;

    // The coin figure floats up and fades; both restart from their beginning at every tick.
    earnMove_ = std::make_unique<Tween>(ctx.engine, earnLabel);
    // Within the unit's own cell: a pop never reaches the unit above, nor the top row's above the
    // board.
    earnMove_->from = POP_RISE_FROM;
    earnMove_->to = POP_RISE_TO;
    earnMove_->duration = 1.0f;
    earnMove_->ease = Ease::OutCubic;
    earnMove_->apply = [this](float y) { earnLabel->localPosition.y = y; };
    earnFade_ = std::make_unique<Tween>(ctx.engine, earnLabel);
    earnFade_->from = 1;
    earnFade_->to = 0;
    earnFade_->duration = 1.0f;
    earnFade_->ease = Ease::InQuad;
    earnFade_->apply = [this](float a) { earnLabel->alpha = a; };
    earnFade_->onFinished = [this] { earnObj->SetActive(false); };

    anim_ = std::make_unique<Tween>(ctx.engine, this);
    anim_->duration = 0.3f;
    anim_->ease = Ease::Linear;
    anim_->apply = [this](float t) { ApplyAnimation(t); };
}

MergePlane::~MergePlane() = default;

MergePlane* MergePlane::Spawn(GameContext& ctx, BoardContext& board, int level, ParkingPlace* place,
                              bool scaleUp) {
    if (!place || level < 1 || level > PLANE_TEMPLATE_COUNT) {
        ctx.log.Warn("no unit template for level " + std::to_string(level));
        return nullptr;
    }
    auto* plane = place->childAnchor->Add<MergePlane>(ctx, board, level);
    plane->localScale = Vec3::One();
    plane->localPosition = {};
    plane->parkingPlace = place;
    plane->EnableEarnCoin();
    board.onUnitsChanged.Invoke();
    if (scaleUp) plane->PlayAnimation("MergeDone");
    return plane;
}

MergePlane* MergePlane::FindOnBoard(const std::vector<ParkingPlace*>& places, uint64_t serial) {
    for (ParkingPlace* p : places)
        for (const auto& c : p->childAnchor->Children())
            if (c->tag == TAG && !c->IsDestroying() && static_cast<MergePlane*>(c.get())->Serial() == serial)
                return static_cast<MergePlane*>(c.get());
    return nullptr;
}

int64_t MergePlane::EarnPerTick() const {
    const int l = std::clamp(level, 1, PLANE_TEMPLATE_COUNT);
    return MergeDataManager::BASE_PLANE_EARN[static_cast<size_t>(l - 1)] * 5;
}

void MergePlane::Start() {
    levelLabel->SetText(std::to_string(level));
    levelTag->SetActive(true);
}

void MergePlane::EnableEarnCoin() {
    const int first = ctx_.random.Range(FIRST_EARN_MIN, FIRST_EARN_MAX + 1);
    InvokeRepeating("AddEarnCoin", first, EARN_INTERVAL, [this] { AddEarnCoin(); });
}

void MergePlane::DisableEarnCoin() {
    CancelInvoke("AddEarnCoin");
}

void MergePlane::AddEarnCoin() {
    const int64_t amount = EarnPerTick();
    board_.paidAt = ScreenPosition() + ui::Vec2{0, POP_RISE_FROM};
    board_.onCoinsEarned.Invoke(amount);
    // Less motion: the counter's figure tells the player; no figure rises over the unit.
    if (earnObj && !ctx_.ReducedMotion()) {
        earnObj->SetActive(true);
        LayOutCoinPop("+" + MergeDataManager::GetPriceFormat(amount));
        earnMove_->Restart();
        earnFade_->Restart();
    }
}

void MergePlane::LayOutCoinPop(const std::string& text) {
    earnLabel->SetText(text);
    // The coin and the figure as one group centred over the unit...
    const float textWidth = gfx::Canvas::MeasureText(text, earnLabel->fontSize, earnLabel->bold);
    const float group = POP_COIN + POP_GAP + textWidth;
    earnLabel->size.x = textWidth + 4;
    earnCoin_->localPosition = {-textWidth / 2 - POP_GAP - POP_COIN / 2, 0, 0};
    float shift = 0;
    // ...and moved in as far as it takes to stay on the screen (the left and right columns).
    const float x = ScreenPosition().x;
    const float left = x - group / 2, right = x + group / 2;
    if (left < POP_MARGIN) shift = POP_MARGIN - left;
    if (right > gfx::Canvas::WIDTH - POP_MARGIN) shift = gfx::Canvas::WIDTH - POP_MARGIN - right;
    earnLabel->localPosition.x = (POP_COIN + POP_GAP) / 2 + shift;
}

void MergePlane::OnDestroy() {
    DisableEarnCoin();
    // A unit removed under the finger must not leave the board thinking a drag goes on.
    if (mPressed) ctx_.process.Get<MergeStatics>().IsDragging = false;
}

void MergePlane::OnPress(const ui::PointerInfo& p) {
    ui::Widget::OnPress(p);
    OnPressed(true, p.BoardPoint());
}

void MergePlane::OnDrag(const ui::PointerInfo& p) {
    ui::Widget::OnDrag(p);
    OnDragged(p.BoardPoint());
}

void MergePlane::OnRelease(const ui::PointerInfo& p) {
    ui::Widget::OnRelease(p);
    OnPressed(false, p.BoardPoint());
}

void MergePlane::OnPressed(bool pressed, const Vec3& boardPoint) {
    if (!enabled || !ActiveInHierarchy() || IsDestroying() || InMergeWindow()) return;
    auto& statics = ctx_.process.Get<MergeStatics>();
    if (pressed && !statics.IsDragging) {
        mMomentum = {};
        mPressed = true;
        statics.IsDragging = true;
        mStarted = false;
        mScroll = 0;
        mLastPos = boardPoint;
        if (slide_) slide_->Stop();
        return;
    }
    if (!pressed && !mPressed) return;  // a release that belongs to another unit's drag
    // A release, or a second unit touched while another is dragged: drop this one where it is.
    mPressed = false;
    statics.IsDragging = false;
    OnMyDragOver();
}

void MergePlane::OnDragged(const Vec3& boardPoint) {
    if (!mPressed || !enabled || !ActiveInHierarchy() || IsDestroying()) return;
    depth = DEPTH_DRAGGED;
    sprite->depth = DEPTH_DRAGGED;
    levelTag->SetActive(false);

    Vec3 movement = boardPoint - mLastPos;
    mLastPos = boardPoint;
    if (!mStarted) {
        mStarted = true;
        movement = {};
    }
    if (movement.x != 0 || movement.y != 0) movement = movement.Scaled(scale);
    Vec3 next = BoardPosition() + movement;
    if (restrictWithinPanel) {
        const ui::Vec2 s = ui::BoardSpace::WorldToScreen(next);
        const ui::Vec2 c{std::clamp(s.x, 0.0f, gfx::Canvas::WIDTH),
                         std::clamp(s.y, 0.0f, gfx::Canvas::HEIGHT)};
        if (!(c == s)) {
            mMomentum = {};
            mScroll = 0;
        }
        next = ui::BoardSpace::ScreenToWorld(c);
    }
    SetScreenPosition(ui::BoardSpace::WorldToScreen(next));
}

void MergePlane::Update(float) {
    const bool lifted = Lifted();
    if (dragShadow->ActiveSelf() != lifted) dragShadow->SetActive(lifted);
    float lift = 0, sx = 1, sy = 1;
    if (lifted) {
        lift = LIFT_PIXELS;
        sx = sy = LIFT_SCALE;
        dragShadow->depth = sprite->depth - 1;
    } else if (ctx_.IdleMotion() && !InMergeWindow()) {
        // Every unit on its own beat, so a full board never breathes in step: the phase and a
        // touch of tempo come from its serial.
        const auto k = static_cast<float>(serial_ % 97);
        const float phase = k * 2.3999632f;
        const float tempo = 1 + 0.18f * static_cast<float>(serial_ % 5) / 4;
        const auto t = static_cast<float>(std::fmod(ctx_.engine.Time().realTime, 3600.0));
        const float b = std::sin(t * BREATH_RATE * 6.2831853f * tempo + phase);
        sy = 1 + BREATH * b;
        sx = 1 - BREATH * 0.6f * b;
        const float cycle = std::fmod(t * tempo + k * 0.731f, HOP_EVERY);
        if (cycle < HOP_SECONDS) {
            const float h = std::sin(cycle / HOP_SECONDS * 3.1415927f);
            lift = HOP_PIXELS * h;
            // Squashes as it takes off and lands, stretches in the air.
            const float squash = 0.06f * std::cos(cycle / HOP_SECONDS * 6.2831853f);
            sy -= squash;
            sx += squash * 0.7f;
        }
    }
    sprite->localScale = {sx, sy, 1};
    // It breathes from its feet: the bottom edge stays where it stands.
    sprite->localPosition = {0, sprite->size.y * (1 - sy) / 2 - lift, 0};
}

void MergePlane::LateUpdate(float) {
    // No spring may pull a unit back while a finger holds it.
    if (mPressed && slide_) slide_->Stop();
}

void MergePlane::ReturnHome() {
    localPosition = {0, 0, 0};
}

void MergePlane::OnMyDragOver() {
    if (board_.tutorial) board_.tutorial->HideMergeTutorialHand();
    depth = DEPTH_REST;
    sprite->depth = DEPTH_REST;
    levelTag->SetActive(true);
    if (!parkingPlace) {
        ReturnHome();
        return;
    }

    const MergeBoardScreen& screen = board_.Screen();
    const Vec3 here = BoardPosition();
    ParkingPlace* found = screen.GetNearestPlace({here.x, here.y});
    if (found && found != parkingPlace) {
        if (found->IsEmpty()) {
            MoveToPlace(found);
            return;
        }
        MergePlane* other = found->GetPlane();
        // A box stands there, or a merge is still finishing on that place.
        if (!other || other->InMergeWindow()) {
            ReturnHome();
            return;
        }
        SetScreenPosition(found->childAnchor->ScreenPosition());
        if (other->level == level && level < PLANE_TEMPLATE_COUNT) {
            MergeInto(other, found);
        } else {
            ParkingPlace* former = parkingPlace;
            MoveToPlace(found);
            other->MoveToPlace(former);
        }
        return;
    }
    if (screen.NearRecycleSpot(here)) {
        DismantlePlane();
        return;
    }
    ReturnHome();
}

void MergePlane::MoveToPlace(ParkingPlace* newPlace) {
    parkingPlace = newPlace;
    SetParent(newPlace->childAnchor);
    ReturnHome();
}

void MergePlane::DismantlePlane() {
    const int64_t price = MergeDataManager::BASE_PRICE_ALL[static_cast<size_t>(level - 1)];
    board_.paidAt = ScreenPosition();
    board_.onCoinsEarned.Invoke(price);
    board_.onSold.Invoke(price);
    ctx_.Sound().PlaySound("watchAdsToCoin");
    Destroy();
    board_.onUnitsChanged.Invoke();
}

void MergePlane::MergeInto(MergePlane* other, ParkingPlace* target) {
    // From here on this unit only plays its way out: it earns nothing more and takes no touch.
    mergeRole_ = MergeRole::Leaving;
    DisableEarnCoin();
    PlayAnimation("Merge");
    levelTag->SetActive(false);
    other->Destroy();
    const int next = level + 1;
    MergePlane* merged = Spawn(ctx_, board_, next, target, true);
    if (merged) {
        merged->SetActive(false);
        merged->mergeRole_ = MergeRole::Arriving;
    }
    const uint64_t mergedSerial = merged ? merged->Serial() : 0;
    DelayActoin(MERGE_PARTICLE_DELAY, [this, target] {
        ctx_.Sound().PlaySound("mergeNew");
        board_.StartMergeParticle(*target, level + 1);
    });
    DelayActoin(MERGE_REVEAL_DELAY, [this, next, mergedSerial] {
        // Look the merged unit up again: while hidden it may have been swapped to another place.
        if (MergePlane* c = FindOnBoard(board_.Places(), mergedSerial)) {
            c->mergeRole_ = MergeRole::None;
            c->SetActive(true);
            board_.mergedAt = c->ScreenPosition();
        }
        board_.onMergeProduced.Invoke(level, next);
        Destroy();
        board_.onUnitsChanged.Invoke();
    });
}

void MergePlane::PlayAnimation(const std::string& state) {
    animState_ = state;
    anim_->Restart();
}

void MergePlane::ApplyAnimation(float t) {
    // "Merge" shrinks the unit away; "MergeDone" pops the new unit in with a small overshoot.
    if (animState_ == "Merge") {
        const float s = 1 - 0.7f * t;
        localScale = {s, s, 1};
    } else if (animState_ == "MergeDone") {
        const float s = 0.5f + 0.5f * ApplyEase(Ease::OutBack, t);
        localScale = {s, s, 1};
    }
}

void MergePlane::SlideBy(ui::Vec2 offset, float seconds, std::function<void()> done) {
    slide_ = std::make_unique<Tween>(ctx_.engine, this);
    slide_->from = 0;
    slide_->to = 1;
    slide_->duration = seconds;
    slide_->ease = Ease::Linear;
    const Vec3 start = localPosition;
    slide_->apply = [this, start, offset](float t) {
        localPosition = {start.x + (offset.x - start.x) * t, start.y + (offset.y - start.y) * t, 0};
    };
    slide_->onFinished = std::move(done);
    slide_->Restart();
}

}  // namespace mr

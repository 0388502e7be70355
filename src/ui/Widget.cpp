/*
 * Works out where a widget lies on the screen and how transparent it is, and maps screen points
 * back into its own space. A widget's matrix is built from its nearest widget ancestor's, up to
 * the design canvas; MatrixUnder does one such step and the other geometry goes through
 * WorldMatrix. Nothing is cached here: each call walks up the parents, so a changed field shows in
 * the next result.
 */
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneContext.h"
#include "gfx/Canvas.h"
#include "ui/UiRoot.h"

namespace mr::ui {

namespace {
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;
}

Widget::Widget(SceneContext& ctx, std::string name) : Node(std::move(name)), scene_(ctx) {
    AddKind(kind::Widget);
}

Widget::~Widget() {
    // The UI root may hold this widget as pressed or dragged, and that pointer must not outlive
    // it. The root can also be gone first, hence the test.
    if (scene_.ui) scene_.ui->Forget(this);
}

Widget* Widget::ParentWidget() const {
    for (Node* p = Parent(); p; p = p->Parent())
        if (auto* w = As<Widget>(p)) return w;
    return nullptr;
}

float Widget::EffectiveAlpha() const {
    float a = alpha;
    for (Node* p = Parent(); p; p = p->Parent())
        if (auto* w = As<Widget>(p)) a *= w->alpha;
    // Only the finished product is clamped; 0.5 inside a parent of 0.5 gives 0.25.
    return std::clamp(a, 0.0f, 1.0f);
}

Affine Widget::WorldMatrix() const {
    Widget* parent = ParentWidget();
    if (!parent) return MatrixUnder({}, {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT}, false);
    return MatrixUnder(parent->WorldMatrix(), parent->size, parent->childrenYUp);
}

float Widget::EdgeShift() const {
    switch (edge) {
        case Edge::Top:
            return scene_.Screen().TopShift();
        case Edge::Bottom:
            return scene_.Screen().BottomShift();
        case Edge::None:
            break;
    }
    return 0;
}

// The pivot lands on px, py whatever the scale. With a parent 200 wide, anchor 0.5 and position
// 10, px is 110; a width of 40, pivot 0.5 and scale 2 then span 70 to 150.
Affine Widget::MatrixUnder(const Affine& parentMatrix, Vec2 parentSize, bool yUp) const {
    const float px = anchor.x * parentSize.x + localPosition.x;
    const float py = anchor.y * parentSize.y + (yUp ? -localPosition.y : localPosition.y) + EdgeShift();
    // Spins about the vertical/horizontal axes look like a squeeze when drawn flat.
    float sx = localScale.x * feedbackScale, sy = localScale.y * feedbackScale;
    // At 60 degrees the width is halved, at 90 it is zero, and beyond that the widget is mirrored.
    if (localRotation.y != 0) sx *= std::cos(localRotation.y * DEG_TO_RAD);
    if (localRotation.x != 0) sy *= std::cos(localRotation.x * DEG_TO_RAD);
    const float ox = -pivot.x * size.x, oy = -pivot.y * size.y;
    if (localRotation.z == 0) {
        // Unturned, as most widgets are: translate · scale · translate in one step.
        return parentMatrix * Affine{sx, 0, 0, sy, px + sx * ox, py + sy * oy};
    }
    // Read from the right: the pivot moves to the origin, then scale, turn and placement follow,
    // so the widget turns about its pivot.
    const Affine local = Affine::Translate(px, py) * Affine::Rotate(localRotation.z * DEG_TO_RAD) *
                         Affine::Scale(sx, sy) * Affine::Translate(ox, oy);
    return parentMatrix * local;
}

Rect Widget::ScreenRect() const {
    return WorldMatrix().Bounds(size);
}

Vec2 Widget::ScreenPosition() const {
    return WorldMatrix().Apply({pivot.x * size.x, pivot.y * size.y});
}

// Undoes the placement in MatrixUnder, so the anchor, edge shift and y direction must be treated
// alike in both.
void Widget::SetScreenPosition(Vec2 p) {
    // Solve in the parent's frame: the pivot's screen point moves 1:1 with the parent-space
    // position once the parent's own map is undone.
    Widget* parent = ParentWidget();
    const Affine parentInv = parent ? parent->WorldMatrix().Inverse() : Affine{};
    const Vec2 parentSize = parent ? parent->size : Vec2{gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    const Vec2 local = parentInv.Apply(p);
    const bool yUp = parent && parent->childrenYUp;
    localPosition.x = local.x - anchor.x * parentSize.x;
    const float y = local.y - anchor.y * parentSize.y - EdgeShift();
    localPosition.y = yUp ? -y : y;
}

Rect Widget::ColumnRect() const {
    const ScreenArea& a = scene_.Screen();
    const Affine inv = WorldMatrix().Inverse();
    const Vec2 p0 = inv.Apply({0, a.top}), p1 = inv.Apply({ScreenArea::DESIGN_W, a.bottom});
    // A mirrored widget swaps the corners, so the smaller coordinate and the absolute difference
    // are taken.
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x), std::fabs(p1.y - p0.y)};
}

bool Widget::ColumnContains(Vec2 screen) const {
    return ColumnRect().Contains(WorldMatrix().Inverse().Apply(screen));
}

// Tests in the widget's own space, so a turned widget is matched by its real shape; points on the
// edges count as inside.
bool Widget::Contains(Vec2 screen) const {
    const Vec2 local = WorldMatrix().Inverse().Apply(screen);
    return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}

}  // namespace mr::ui

#pragma once
#include <string>

#include "engine/Event.h"
#include "engine/Node.h"
#include "ui/BoardSpace.h"
#include "ui/Geometry.h"

namespace mr {
struct SceneContext;
namespace gfx {
class Canvas;
}
}  // namespace mr

namespace mr::ui {

class UiRoot;

// The node kinds the UI's walks tell apart (Node::KindBits): each class sets its bit in its
// constructor and names its bits in NodeKind after its definition.
namespace kind {
constexpr uint32_t Widget = 1u << 0;
constexpr uint32_t Panel = 1u << 1;
constexpr uint32_t ScrollView = 1u << 2;
constexpr uint32_t Button = 1u << 3;
}  // namespace kind

// The node as a T, or null (engine/Cast.h): for the kinds above, a bit test.
using mr::As;

// What a widget learns about the pointer while it holds it.
struct PointerInfo {
    Vec2 position;       // now, in screen pixels
    Vec2 pressPosition;  // where the press began
    Vec2 delta;          // movement since the previous event
    bool dragging = false;
    // The pointer's ray into the board's plane: the world point under the finger.
    Vec3 BoardPoint() const { return BoardSpace::ScreenToWorld(position); }
};

// Base of every widget: a node with a rectangle in logical screen pixels.
//
// Placement: the widget's pivot (0..1 of its own size) sits at `localPosition` (x, y in pixels),
// counted from the anchor point (0..1) of the parent widget's rectangle, or of the screen when the
// parent is not a widget. y grows downwards unless the parent sets childrenYUp. localScale x/y and
// localRotation.z (degrees, clockwise on screen) turn and scale the widget about its pivot, and
// its children with it; localRotation.y and .x spin it about the vertical and horizontal axes,
// seen flat as a squeeze. Visible = active in the hierarchy.
class Widget : public Node {
  public:
    Widget(SceneContext& ctx, std::string name = {});
    ~Widget() override;

    SceneContext& Scene() const { return scene_; }

    Vec2 size{100, 100};         // rectangle size in pixels, before scale
    Vec2 anchor{0.5f, 0.5f};     // point of the parent's rectangle the position counts from
    Vec2 pivot{0.5f, 0.5f};      // point of this rectangle placed at the position
    float alpha = 1;             // multiplied with the parents' alpha
    int depth = 0;               // drawing depth within its panel; higher is drawn later (on top)
    bool interactable = true;    // buttons: clickable; false gives the disabled look
    bool raycastTarget = false;  // takes pointer presses (and so blocks what lies below)
    bool draggable = false;      // keeps its own drags instead of handing them to a scroll view
    // Its picture hides whatever lies below it (a loading picture, a screen's full backdrop). While
    // it is shown at OPAQUE_ALPHA or more it takes the presses on it itself, so what a player
    // cannot see cannot be pressed, and the driver's list of buttons holds only visible ones.
    bool opaque = false;
    static constexpr float OPAQUE_ALPHA = 0.95f;
    bool childrenYUp = false;  // children's localPosition.y counts upwards (board layouts)
    // The window edge a row of controls keeps to when the window is taller than the design box: it
    // moves up (Top) or down (Bottom) with that edge, to the notch-safe line, and its children
    // with it.
    enum class Edge { None, Top, Bottom };
    Edge edge = Edge::None;

    // Shortcuts for the common placements.
    Widget& At(float x, float y) {
        localPosition = {x, y, 0};
        return *this;
    }
    Widget& Size(float w, float h) {
        size = {w, h};
        return *this;
    }

    bool Visible() const { return ActiveInHierarchy() && !IsDestroying(); }
    // Alpha with every ancestor widget's alpha multiplied in.
    float EffectiveAlpha() const;
    // Map from this widget's own rectangle (0,0)–(size) to screen pixels.
    Affine WorldMatrix() const;
    // The same map given the parent's map and rectangle size, for walks that go top-down.
    Affine MatrixUnder(const Affine& parentMatrix, Vec2 parentSize, bool parentYUp) const;
    // Bounding box of the widget on screen.
    Rect ScreenRect() const;
    // Screen point of the pivot.
    Vec2 ScreenPosition() const;
    // Moves the widget so its pivot lies on a screen point (dragging).
    void SetScreenPosition(Vec2 p);
    // The pivot's point on the board plane, in world units (see BoardSpace).
    Vec3 BoardPosition() const { return BoardSpace::ScreenToWorld(ScreenPosition()); }
    // Whether a screen point lies inside the (turned, scaled) rectangle.
    bool Contains(Vec2 screen) const;
    // The nearest ancestor widget, if any.
    Widget* ParentWidget() const;
    // The window's column (the design box's width, the window's whole height) in this widget's own
    // coordinates: what a full-screen background covers so no window shows a bar.
    Rect ColumnRect() const;
    // Whether a screen point lies in that column (a full-screen picture's hit test).
    bool ColumnContains(Vec2 screen) const;

    // Draws the widget in its own rectangle (0,0)–(size); transform and alpha are already set.
    virtual void Draw(gfx::Canvas& /*canvas*/) {}
    // Whether a press on this widget is taken by it.
    virtual bool ReceivesPointer() const { return raycastTarget; }
    // Whether a point counts as on the widget (a full-screen dim takes the whole screen).
    virtual bool HitTest(Vec2 screen) const { return Contains(screen); }

    // Pointer callbacks, raised by the UiRoot. The defaults raise the events below.
    virtual void OnPress(const PointerInfo& p) { onPress.Invoke(p); }
    virtual void OnDrag(const PointerInfo& p) { onDrag.Invoke(p); }
    virtual void OnRelease(const PointerInfo& p) { onRelease.Invoke(p); }
    // A press and release on this widget without dragging far.
    virtual void OnClick(const PointerInfo& p) { onClick.Invoke(p); }

    Event<const PointerInfo&> onPress, onDrag, onRelease, onClick;

    // Extra scale for press feedback, kept apart from localScale so tweens of the scale still work.
    float feedbackScale = 1;

  protected:
    SceneContext& scene_;

  private:
    // The vertical move `edge` asks for in the current window.
    float EdgeShift() const;
};

}  // namespace mr::ui

namespace mr {
template <>
inline constexpr uint32_t NodeKind<ui::Widget> = ui::kind::Widget;
}  // namespace mr

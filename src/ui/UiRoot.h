#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "ui/Geometry.h"
#include "ui/Widget.h"

namespace mr {
struct SceneContext;
namespace gfx {
class Canvas;
}
}  // namespace mr

namespace mr::ui {

class Button;
class Panel;

// The scene's UI: draws every visible widget of the scene tree (panel by panel, then by depth,
// then in tree order) and routes the pointer to them. One per scene; it sets `ctx.ui` while it
// lives. Widgets may sit anywhere in the tree; the UiRoot itself is a handy parent for screens.
//
// Pointer rules: a press goes to the topmost widget under it that takes presses or hides what lies
// below (Widget::opaque), so hit-testing and drawing agree on what is on top; moving more than
// DRAG_THRESHOLD pixels turns it into a drag, which goes to that widget when it is draggable and
// otherwise to the nearest scroll view around it; a release on the pressed widget without a drag
// is a click. A drag that no scroll view takes still lets a release on the widget count as a click
// as long as the finger stayed within CLICK_SLOP of where it pressed, so a finger that wobbles on a
// button is not refused but one dragged far away and back is. Presses that no widget takes go to
// onBackgroundPointer (the run's field listens there).
//
// Depth: a widget's drawing depth counts from its parent widget's, so raising a widget raises what
// it holds; equal depths keep tree order (parents before children).
class UiRoot : public Node {
  public:
    explicit UiRoot(SceneContext& ctx);
    ~UiRoot() override;

    static constexpr float DRAG_THRESHOLD = 14;
    static constexpr float CLICK_SLOP = 40;

    // The logical rectangle of what `tap NAME` presses: the visible, interactable button with that
    // handler that a press at its centre would reach, else the visible widget with that name.
    std::optional<Rect> TapTarget(const std::string& name) const;
    // Whether a picture drawn over `target` hides the screen point p (Widget::opaque).
    bool HiddenAt(const Widget& target, Vec2 p) const;
    // Why TapTarget(name) has nothing (for the driver's error), or empty when it has a target.
    std::string TapProblem(const std::string& name) const;
    // Handlers of the buttons `tap` can press now, each once, bottom to top (the driver's "buttons").
    std::vector<std::string> TappableButtons() const;
    // Names of the open, visible panels flagged as dialogs or screens, bottom to top.
    std::vector<std::string> OpenDialogs() const;

    // --- The panel stack: the screens and dialogs that are open, bottom to top in the order they
    // were shown. Panel::Show/Hide (and a panel's active flag) ask for a change; the changes are
    // applied at one point, the end of the frame, so nothing that walks the stack or the widgets
    // sees it change under it. Between frames (tests, the driver) a query applies them first.
    void RequestOpen(Panel& panel);
    void RequestClose(Panel& panel);
    // The open panels, bottom first (visible or not: a panel under a hidden parent stays open).
    const std::vector<Panel*>& Stack() const;
    // The topmost open panel that is visible, or null.
    Panel* Top() const;
    bool IsOpen(const Panel& panel) const;
    // Whether an open, visible panel satisfies pred.
    template <class Pred>
    bool AnyOpen(Pred pred) const {
        for (Panel* p : Stack())
            if (IsVisiblePanel(*p) && pred(*p)) return true;
        return false;
    }

    // The last toast key shown in this scene, if any.
    const std::optional<std::string>& LastToast() const { return lastToast_; }
    void NoteToast(const std::string& key) { lastToast_ = key; }

    // Pointer events that no widget took (a press on empty space, its moves and its release).
    Event<const PointerEvent&> onBackgroundPointer;
    // Drawn before the widgets each frame: what lies behind the UI (the run's field).
    Event<gfx::Canvas&> onDrawBackground;

    // Paints one strip of the backdrop beside the column of a wide window (a landscape phone, a
    // desktop): the game's themed backdrop. Unset: the strips stay as the page leaves them.
    std::function<void(gfx::Canvas&, const Rect& strip)> drawSides;

    // Plays a named sound effect for the widgets (button clicks); set by the game.
    std::function<void(const std::string& sound)> playSound;
    void PlaySound(const std::string& sound) const {
        if (playSound && !sound.empty()) playSound(sound);
    }

    // Topmost widget taking presses at a screen point, or null.
    Widget* HitTarget(Vec2 screen) const;
    // Every visible widget in drawing order (bottom first).
    std::vector<Widget*> DrawOrder() const;
    // The widget holding the pointer, if any.
    Widget* PointerOwner() const { return pressed_; }

    // Draws the frame's widgets.
    void DrawAll(gfx::Canvas& canvas);
    // One pointer event in screen pixels.
    void HandlePointer(const PointerEvent& e);

    // A widget is going away: drop any hold of the pointer on it.
    void Forget(const Widget* w);

    void OnDestroy() override;

  private:
    // One visible widget of the kept list, in the order the walk found it (a parent before what it
    // holds). The list is rebuilt when the tree changes shape or activity (Engine::TreeVersion) or
    // when a depth or a panel's show order it was sorted by changes; otherwise each frame only
    // works out where its entries are.
    struct Entry {
        Widget* widget;
        int parent;       // entry of the widget it is placed in; -1: the screen
        int clip;         // entry of the nearest clipping scroll view around it; -1: none
        int depth;        // its own depth when sorted
        uint64_t serial;  // a panel's show order when sorted
    };
    // Where an entry is this frame.
    struct Pose {
        Affine matrix;
        float alpha;
        Rect box;      // screen box of its rectangle
        Rect own;      // screen box it may draw in itself (its rectangle with a margin)
        Rect reach;    // the same for its whole subtree
        bool inView;   // some of it lies inside its clip
        bool clipped;  // some of it lies outside its clip
    };
    // Builds entries_ and order_ from the tree.
    void Rebuild() const;
    void CollectLayer(Node* layer, int parent, int clip) const;
    void WalkLayer(Node* n, int parent, int clip, int baseDepth, size_t layerStart) const;
    // Brings the list up to date (rebuilding it when needed) and works out every entry's pose.
    void Refresh() const;
    bool ListStillSorted() const;
    void HandlePointerEvent(const PointerEvent& e);
    void ReleasePointer(Vec2 at, bool cancelled);
    // Applies the stack changes asked for so far (not while a pointer event is being handled).
    void ApplyStack() const;
    static bool IsVisiblePanel(const Panel& p);
    static bool Reaches(const Widget* hit, const Widget* target);
    bool OnScreen(Vec2 p) const;
    // The backdrop beside the column on a wide window.
    void DrawSides(gfx::Canvas& canvas) const;

    SceneContext& scene_;
    Widget* pressed_ = nullptr;     // pressed widget
    Widget* dragTarget_ = nullptr;  // who gets the drag (the widget or its scroll view)
    Vec2 pressAt_, lastAt_;
    bool dragging_ = false;
    float farthest_ = 0;            // how far the pointer went from the press point
    bool backgroundPress_ = false;  // the current press went to onBackgroundPointer
    struct StackChange {
        Panel* panel;
        bool open;
    };
    mutable std::vector<Panel*> stack_;
    mutable std::vector<StackChange> pendingStack_;
    mutable uint64_t showSerial_ = 0;
    bool dispatching_ = false;  // a pointer event is being handled
    // The kept drawing list: entries, drawing order (indices into entries_, bottom first), and
    // this frame's poses.
    struct Sortable {
        int entry;
        int depth;
        uint64_t serial;
        size_t order;
    };
    mutable std::vector<Entry> entries_;
    mutable std::vector<int> order_;
    mutable std::vector<Pose> poses_;
    mutable std::vector<Sortable> layerScratch_;
    mutable uint64_t builtVersion_ = 0;
    mutable bool built_ = false;
    std::optional<std::string> lastToast_;
};

}  // namespace mr::ui

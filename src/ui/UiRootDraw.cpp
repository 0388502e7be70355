// The UI root's frame: every visible widget drawn in the kept list's order, dialogs' dims, clips
// where they cut, and the backdrop beside the column of a wide window.
#include <algorithm>

#include "engine/SceneContext.h"
#include "gfx/Canvas.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"
#include "ui/UiRootBoxes.h"

namespace mr::ui {

using boxes::BoxOf;
using boxes::Inside;
using boxes::Overlap;

void UiRoot::DrawAll(gfx::Canvas& c) {
    Refresh();
    // Dialogs stacked on dialogs darken what lies under them dim by dim: what shows through less
    // than half a colour level is left undrawn (an item's own dim counts for what lies below it).
    constexpr float UNSEEN = 1.0f / 512;
    float through = 1;  // how much of what lies under the items looked at so far shows
    size_t firstSeen = order_.size();
    while (firstSeen > 0 && through >= UNSEEN) {
        const auto i = static_cast<size_t>(order_[--firstSeen]);
        const Pose& pose = poses_[i];
        const auto* panel = As<Panel>(entries_[i].widget);
        if (panel && panel->dim && pose.alpha > 0.004f && pose.inView)
            through *= 1 - pose.alpha * static_cast<float>(panel->dimAlpha) / 255;
    }
    if (through >= UNSEEN) onDrawBackground.Invoke(c);
    for (size_t k = firstSeen; k < order_.size(); ++k) {
        const int i = order_[k];
        const Entry& e = entries_[static_cast<size_t>(i)];
        const Pose& pose = poses_[static_cast<size_t>(i)];
        const float a = pose.alpha;
        // Transparent, or scrolled out of its view: nothing of it would show.
        if (a <= 0.004f || !pose.inView) continue;
        Widget* w = e.widget;
        auto* panel = As<Panel>(w);
        if (panel && panel->dim) {
            c.Save();
            c.SetTransform(1, 0, 0, 1, 0, 0);
            c.Alpha(a);
            c.FillColor({0, 0, 0, panel->dimAlpha});
            const ScreenArea& area = scene_.Screen();
            c.FillRect(0, area.top, ScreenArea::DESIGN_W, area.Height());
            c.Restore();
        }
        const gfx::Canvas::Mark saved = c.Here();
        c.Save();
        const gfx::Canvas::Mark clipFrom = c.Here();
        const bool clipped = e.clip >= 0 && pose.clipped;
        Rect clipBox;
        if (clipped) {
            const Affine& m = poses_[static_cast<size_t>(e.clip)].matrix;
            const Vec2 size = entries_[static_cast<size_t>(e.clip)].widget->size;
            clipBox = poses_[static_cast<size_t>(e.clip)].box;
            c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
            c.BeginPath();
            c.Rect(0, 0, size.x, size.y);
            c.Clip();
        }
        const gfx::Canvas::Mark clipTo = c.Here();
        const Affine& m = pose.matrix;
        c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
        if (a < 1) c.Alpha(a);
        // A widget that draws the same every frame (a backdrop, a badge) is shown from a kept
        // picture after its second frame; sprites and labels keep their own.
        const gfx::Canvas::Mark mark = c.Here();
        w->Draw(c);
        c.KeepAsPicture(mark);
        if (c.Here().floats == mark.floats) {
            c.Cut(saved, c.Here());  // drew nothing: no state to set up either
            continue;
        }
        // A clip costs every draw under it: taken back when what was drawn lies inside it (but
        // for its antialiased edge), and the drawing with it when it lies outside.
        float drawn[4];
        if (clipped && c.DrawnBox(mark, drawn)) {
            const Rect box =
                BoxOf(m * Affine::Translate(drawn[0], drawn[1]), {drawn[2] - drawn[0], drawn[3] - drawn[1]});
            const Rect roomy{clipBox.x - 1.5f, clipBox.y - 1.5f, clipBox.w + 3, clipBox.h + 3};
            if (!Overlap(box, clipBox) && !c.ChangesPictures(mark)) {
                c.Cut(saved, c.Here());
                continue;
            }
            if (Inside(box, roomy)) c.Cut(clipFrom, clipTo);
        }
        c.Restore();
    }
    DrawSides(c);
}

void UiRoot::DrawSides(gfx::Canvas& c) const {
    const ScreenArea& a = scene_.Screen();
    if (!a.Wide() || !drawSides) return;
    // Over whatever spilled past the column's edges, so the column keeps a clean outline.
    c.Save();
    c.SetTransform(1, 0, 0, 1, 0, 0);
    drawSides(c, Rect{a.left, a.top, -a.left, a.Height()});
    drawSides(c, Rect{ScreenArea::DESIGN_W, a.top, a.right - ScreenArea::DESIGN_W, a.Height()});
    // A soft shade where the column meets its backdrop.
    c.LinearGradient(-28, 0, 0, 0, gfx::Color{0, 0, 0, 0}, gfx::Color{0, 0, 0, 110});
    c.FillRect(-28, a.top, 28, a.Height());
    c.LinearGradient(ScreenArea::DESIGN_W, 0, ScreenArea::DESIGN_W + 28, 0, gfx::Color{0, 0, 0, 110},
                     gfx::Color{0, 0, 0, 0});
    c.FillRect(ScreenArea::DESIGN_W, a.top, 28, a.Height());
    c.Restore();
}

}  // namespace mr::ui

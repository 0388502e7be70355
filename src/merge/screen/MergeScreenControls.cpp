#include "merge/screen/MergeScreenControls.h"

#include <algorithm>

#include "game/GameContext.h"
#include "merge/FlyBox.h"
#include "merge/MergePanel.h"
#include "merge/ParkingPlace.h"
#include "merge/screen/BoardJuice.h"
#include "merge/screen/BuyRow.h"
#include "merge/screen/ModeButtons.h"
#include "merge/screen/NavButtons.h"
#include "merge/screen/TopBar.h"

namespace mr {

namespace {

using gfx::Color;

// The screen behind the board: a dusk gradient with soft light spots, and a tray under the places
// that grows with them, so the board reads as one object.
class Backdrop : public ui::Widget {
  public:
    Backdrop(SceneContext& ctx, MergePanel& board) : ui::Widget(ctx, "mergeBackdrop"), board_(board) {
        size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
        anchor = pivot = {0, 0};
        opaque = true;  // it paints the whole column: what lies under the board is out of sight
    }
    bool HitTest(ui::Vec2 screen) const override { return ColumnContains(screen); }
    void Draw(gfx::Canvas& c) override {
        // Over the window's whole column, so a tall phone shows no bar above or below.
        const ui::Rect r = ColumnRect();
        const float top = r.y, bottom = r.y + r.h;
        c.LinearGradient(0, top, 0, bottom, Color::Hex(0x3B2F7A), Color::Hex(0x1B2350));
        c.FillRect(r.x, r.y, r.w, r.h);
        c.RadialGradient(120, 300, 10, 360, Color::Hex(0x6D5BD0, 90), Color::Hex(0x6D5BD0, 0));
        c.FillRect(0, 0, size.x, size.y);
        c.RadialGradient(640, 900, 10, 380, Color::Hex(0x2EC4B6, 60), Color::Hex(0x2EC4B6, 0));
        c.FillRect(0, 0, size.x, size.y);
        // Top bar and bottom dock, with the rows they sit under.
        const ScreenArea& a = Scene().Screen();
        const float barEnd = 112 + a.TopShift();
        c.LinearGradient(0, top, 0, barEnd, Color::Hex(0x000000, 90), Color::Hex(0x000000, 0));
        c.FillRect(0, top, size.x, barEnd - top);
        const float dock = 900 + a.BottomShift() / 2;
        c.LinearGradient(0, dock, 0, bottom, Color::Hex(0x000000, 0), Color::Hex(0x000000, 110));
        c.FillRect(0, dock, size.x, bottom - dock);
        // The tray: the places' bounding box with a margin.
        if (board_.places.empty()) return;
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (ParkingPlace* p : board_.places) {
            const ui::Vec2 at = p->ScreenPosition();
            x0 = std::min(x0, at.x);
            x1 = std::max(x1, at.x);
            y0 = std::min(y0, at.y);
            y1 = std::max(y1, at.y);
        }
        const float m = MergePanel::TRAY_MARGIN;
        x0 = std::max(4.0f, x0 - m);
        x1 = std::min(size.x - 4, x1 + m);
        y0 -= m;
        y1 += m;
        c.Shadow(24, 0, 10, Color{0, 0, 0, 110});
        c.FillRoundRect(x0, y0, x1 - x0, y1 - y0, 36, Color::Hex(0x2A2F66, 235));
        c.NoShadow();
        c.StrokeRoundRect(x0 + 2, y0 + 2, x1 - x0 - 4, y1 - y0 - 4, 34, Color::Hex(0x8C7CF0, 140), 4);
    }

  private:
    MergePanel& board_;
};

}  // namespace

MergeScreenControls::MergeScreenControls(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs)
    : ui::Widget(ctx, "MergeScreenControls") {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    depth = DEPTH;
    top_ = Add<TopBar>(ctx, board);
    nav_ = Add<NavButtons>(ctx, board, dialogs);
    buy_ = Add<BuyRow>(ctx, board, dialogs);
    modes_ = Add<ModeButtons>(ctx, board, dialogs);
    // The balances and the navigation keep to the window's top, the mode buttons to its bottom;
    // the board, the buy row and the recycle spot stay in the middle, within a thumb's reach.
    top_->edge = nav_->edge = Edge::Top;
    modes_->edge = Edge::Bottom;
}

MergeScreenControls& MergeScreenControls::Attach(GameContext& ctx, MergePanel& board, BoardDialogs& dialogs) {
    board.Add<Backdrop>(ctx, board)->depth = -10;
    auto* controls = board.Add<MergeScreenControls>(ctx, board, dialogs);
    board.Add<BoardJuice>(ctx, board, controls->Top());
    board.flyBox->depth = FLY_BOX_DEPTH;
    return *controls;
}

}  // namespace mr

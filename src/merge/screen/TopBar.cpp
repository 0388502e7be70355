/*
 * Shows the player's level and experience, the coins, gems and income, and tells callers where the
 * coin and gem icons rest. The texts and visibility flags come ready-made from the merge manager's
 * labels, and SyncLabels copies them all at start, on every label change and whenever the board is
 * shown. Only the experience bar is worked out here, by LevelProgress. Pulse makes a counter
 * swell, and the target functions are written so that this swelling does not shift their result.
 */
#include "merge/screen/TopBar.h"

#include <algorithm>

#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/screen/HudStyle.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"

namespace mr {

namespace {

using gfx::Color;

// A dark rounded capsule that counters and bars sit on.
class Pill : public ui::Widget {
  public:
    Pill(SceneContext& ctx, std::string name) : ui::Widget(ctx, std::move(name)) {}
    void Draw(gfx::Canvas& c) override {
        // Half the height as radius makes the ends full half circles.
        const float r = size.y / 2;
        c.FillRoundRect(0, 2, size.x, size.y, r, Color{0, 0, 0, 70});
        c.FillRoundRect(0, 0, size.x, size.y, r, Color::Hex(0x151233, 215));
        // A stroke lies half on each side of its path, so a 3 pixel line is drawn 1.5 pixels
        // inward to stay within the capsule.
        c.StrokeRoundRect(1.5f, 1.5f, size.x - 3, size.y - 3, r - 1.5f, Color::Hex(0xFFFFFF, 50), 3);
    }
};

// The "boost" badge that glows next to the income while a boost runs.
class BoostBadge : public ui::Widget {
  public:
    explicit BoostBadge(SceneContext& ctx) : ui::Widget(ctx, "speedUpCoinEffect") {}
    void Draw(gfx::Canvas& c) override {
        c.Shadow(10, 0, 0, Color::Hex(0xFFD54F, 200));
        c.FillRoundRect(0, 0, size.x, size.y, size.y / 2, Color::Hex(0xFF8F00));
        // The glow is meant for the capsule only; left on, it would also surround the text.
        c.NoShadow();
        c.FillColor(Color::Hex(0xFFFFFF));
        c.Text("BOOST", size.x / 2, size.y / 2, 17, gfx::TextAlign::Center, true, size.x - 6);
    }
};

}  // namespace

TopBar::TopBar(GameContext& ctx, MergePanel& board) : ui::Widget(ctx, "topBar"), ctx_(ctx) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    const ui::UiBuild b(*this);

    // Area finds this panel and the ones below by their names, so the strings here and there must
    // match.
    levelpanel_ = Add<Pill>(ctx, "levelpanel");
    ui::UiBuild::Place(*levelpanel_, OnScreen({160, TOP_BAR_Y}, {292, 64}));
    const ui::UiBuild level = b.In(*levelpanel_);
    level.AddSprite("levelStar", "star_on", {.at = {-118, -2}, .size = {68, 68}, .depth = 1});
    playerLevel_ = &level.AddLabel("playerLevel", {.at = {24, -13}, .size = {220, 30}}, HudText(26));
    playerLevel_->align = gfx::TextAlign::Left;
    expBar_ = levelpanel_->Add<ui::ProgressBar>(ctx, "expBar");
    ui::UiBuild::Place(*expBar_, {.at = {22, 15}, .size = {216, 18}});
    expBar_->fillColor = Color::Hex(0x7CE05A);

    // A group without size at the screen's origin: its children can still be placed in screen
    // pixels, and one switch hides coins, gems and income together.
    ui::Widget& coinPanel = b.AddGroup("coinPanel", OnScreen({0, 0}, {0, 0}));
    coinPanel_ = &coinPanel;
    const ui::UiBuild coins = b.In(coinPanel);
    auto* coinPill = coinPanel.Add<Pill>(ctx, "coinPill");
    ui::UiBuild::Place(*coinPill, OnScreen({474, TOP_BAR_Y}, {196, 60}));
    coinIcon_ = &coins.In(*coinPill).AddSprite("coinIcon", "coin", {.at = {-92, 0}, .size = {64, 64}});
    coinLabel_ = &coins.In(*coinPill).AddLabel("coinLabel", {.at = {14, 0}, .size = {140, 44}}, HudText(32));
    incomeLabel_ = &coins.AddLabel("incomeLabel", OnScreen({484, TOP_BAR_Y + 44}, {170, 26}),
                                   HudText(22, Color::Hex(0xFFE082)));
    speedUpCoinEffect_ = coinPanel.Add<BoostBadge>(ctx);
    ui::UiBuild::Place(*speedUpCoinEffect_, OnScreen({398, TOP_BAR_Y + 44}, {64, 34}));
    speedUpCoinEffect_->SetActive(false);

    auto* gemPill = coinPanel.Add<Pill>(ctx, "gemPill");
    ui::UiBuild::Place(*gemPill, OnScreen({644, TOP_BAR_Y}, {128, 60}));
    // Reaches 23 pixels past the pill's left end and so covers the end of the coin pill, which
    // stops 8 pixels before this one.
    gemIcon_ = &coins.In(*gemPill).AddSprite("gemIcon", "gem", {.at = {-58, 0}, .size = {58, 58}});
    gemLabel_ = &coins.In(*gemPill).AddLabel("gemLabel", {.at = {14, 0}, .size = {84, 44}}, HudText(32));

    // Starts enlarged and shrinks to the normal size, so a finished pulse leaves the pill at rest.
    // OutBack overshoots, which makes it dip slightly below 1 before it settles.
    auto pulse = [](ui::Widget& w) {
        auto t = std::make_unique<ui::UiTween>(w, ui::UiTween::Property::Scale);
        t->from = {1.3f, 1.3f, 1};
        t->to = {1, 1, 1};
        t->duration = 0.28f;
        t->ease = Ease::OutBack;
        return t;
    };
    // The tween scales the whole pill, so its icon and number swell along with it.
    coinPulse_ = pulse(*coinPill);
    gemPulse_ = pulse(*gemPill);

    MergeManager& mm = ctx.Merge();
    Listen(mm.Labels().onLabelsChanged, [this] { SyncLabels(); });
    Listen(board.onBoardShown, [this] { SyncLabels(); });
}

// Fills in whatever the labels already held before the listeners were attached.
void TopBar::Start() {
    SyncLabels();
}

void TopBar::SyncLabels() {
    const MergeManager& mm = ctx_.Merge();
    coinLabel_->SetText(mm.Labels().coinLabel);
    gemLabel_->SetText(mm.Labels().gemLabel);
    // An empty income stays empty, so that no lone plus sign appears; "50" becomes "+50".
    incomeLabel_->SetText(mm.Labels().incomeLabel.empty() ? "" : "+" + mm.Labels().incomeLabel);
    playerLevel_->SetText(mm.Labels().playerLevelLabel);
    levelpanel_->SetActive(mm.Labels().levelpanelVisible);
    coinPanel_->SetActive(mm.Labels().coinPanelVisible);
    speedUpCoinEffect_->SetActive(mm.Labels().speedUpCoinEffectVisible);
    const MergeDataManager& d = ctx_.mergeData;
    expBar_->SetValue(LevelProgress(d.PlayerEXP(), d.PlayerLevel()));
}

// Where the icons stand at rest: a counter that is still swelling from the last coin does not
// move the target of the next.
ui::Rect TopBar::Area() const {
    // The box starts inside out so that the first widget found sets all four sides. If none is
    // found it stays inverted, and the result is an empty rectangle.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const char* name :
         {"levelpanel", "coinPanel/coinPill", "coinPanel/incomeLabel", "coinPanel/gemPill"}) {
        const auto* w = As<const ui::Widget>(Find(name));
        if (!w) continue;
        const ui::Rect r = w->ScreenRect();
        x0 = std::min(x0, r.x);
        y0 = std::min(y0, r.y);
        x1 = std::max(x1, r.x + r.w);
        y1 = std::max(y1, r.y + r.h);
    }
    return x1 < x0 ? ui::Rect{} : ui::Rect{x0, y0, x1 - x0, y1 - y0};
}

// Adds the icon's unscaled offset to the pill's position and leaves the pill's scale out on
// purpose. At scale 1.3 an offset of -92 would otherwise count as about -120, and the target would
// wander during a pulse.
ui::Vec2 TopBar::CoinTarget() const {
    return coinIcon_->ParentWidget()->ScreenPosition() +
           ui::Vec2{coinIcon_->localPosition.x, coinIcon_->localPosition.y};
}

ui::Vec2 TopBar::GemTarget() const {
    return gemIcon_->ParentWidget()->ScreenPosition() +
           ui::Vec2{gemIcon_->localPosition.x, gemIcon_->localPosition.y};
}

void TopBar::Pulse(bool gems) {
    // With reduced motion the counter still changes its number but does not swell.
    if (ctx_.ReducedMotion()) return;
    (gems ? gemPulse_ : coinPulse_)->Restart();
}

TopBar::View TopBar::Shown() const {
    return {.coins = coinLabel_->Text(),
            .gems = gemLabel_->Text(),
            .income = incomeLabel_->Text(),
            .playerLevel = playerLevel_->Text(),
            .progress = expBar_->value,
            .levelPanel = levelpanel_->Visible(),
            .boostBadge = speedUpCoinEffect_->Visible(),
            .coinPanel = coinPanel_->ActiveSelf()};
}

// Levels count from 1, and table entry level - 1 holds the experience needed to pass that level.
// With entries 10, 20, 30 and level 3, 45 points give (45 - 30) / 30 = 0.5.
float TopBar::LevelProgress(int64_t exp, int playerLevel) {
    const auto& table = MergeDataManager::BASE_LEVEL_EXP;
    if (playerLevel < 1) return 0;
    // Past the table's last level there is nothing more to fill, so the bar shows full.
    if (playerLevel > static_cast<int>(table.size())) return 1;
    int64_t before = 0;
    // Sums the cost of all earlier levels; SatAdd stops at the type's limit where a plain sum
    // would overflow.
    for (int i = 0; i + 1 < playerLevel; ++i) before = SatAdd(before, table[static_cast<size_t>(i)]);
    const int64_t span = table[static_cast<size_t>(playerLevel - 1)];
    const double part = static_cast<double>(exp - before) / static_cast<double>(span);
    // Experience below the level's start gives 0 and any surplus gives 1, so the bar stays within
    // its range.
    return static_cast<float>(std::clamp(part, 0.0, 1.0));
}

}  // namespace mr

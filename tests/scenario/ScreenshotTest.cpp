// Every screen and dialog of the game drawn natively through the cairo renderer and in Chromium
// through the page's replayer (web/js/canvas-replay.js), from the same draw list, at 720 x 1280 and
// in a phone-shaped window of 412 x 915: the two pictures must agree within a stated tolerance, so
// the two renderers stay one. And in every picture, each button the hit test reaches must show: a
// dialog drawn under another (a prompt painted under the board) fails there.
//
// The pictures land in artifacts/screenshots/native/ (NAME.cairo.png and NAME.browser.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/ScoreManager.h"
#include "platform/cairo/CairoRenderer.h"
#include "runner/GamePanel.h"
#include "support/Cli.h"
#include "support/GameSession.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

struct WindowShape {
    const char* name;
    int w, h;
};
constexpr WindowShape WINDOWS[] = {{"720x1280", 720, 1280}, {"412x915", 412, 915}};

// How far the two renderers may part. Both set text in the same fonts that fontconfig finds, but
// each shapes and antialiases glyphs its own way, so a text edge differs by a pixel here and
// there; every other shape is the same geometry and comes out within a level or two. Compared in
// blocks of 4 x 4 pixels (an edge moves within its block, a misplaced or missing shape does not):
// a block differs when its mean colour parts by more than 24 levels (of 255) in a channel.
// A whole screen: at most 1 % of its blocks differ, and the mean difference stays under 1.5
// levels (the screens measure up to 0.35 % and 0.93). One kind of drawing alone: no block differs
// (0.1 % with text) and the mean stays under 0.5 levels (1 with text).
constexpr int BLOCK = 4;
constexpr double BLOCK_LEVELS = 24;
constexpr double MAX_BLOCKS_APART = 0.01;
constexpr double MAX_MEAN_LEVELS = 1.5;
constexpr double MAX_BLOCKS_APART_ALONE = 0, MAX_MEAN_LEVELS_ALONE = 0.5;
constexpr double MAX_BLOCKS_APART_TEXT = 0.001, MAX_MEAN_LEVELS_TEXT = 1;

struct Apart {
    double blocks = 0;  // the share of blocks that differ
    double mean = 0;    // mean difference per channel, in levels
    bool sameSize = true;
};

Apart Compare(const Image& a, const Image& b) {
    Apart r;
    if (a.Width() != b.Width() || a.Height() != b.Height()) {
        r.sameSize = false;
        return r;
    }
    const std::vector<uint8_t> pa = a.Rgba(), pb = b.Rgba();
    const int w = a.Width(), h = a.Height();
    double total = 0;
    for (size_t i = 0; i < pa.size(); ++i)
        if (i % 4 != 3) total += std::abs(int(pa[i]) - int(pb[i]));
    r.mean = total / (static_cast<double>(w) * h * 3);
    int blocks = 0, apart = 0;
    for (int by = 0; by + BLOCK <= h; by += BLOCK)
        for (int bx = 0; bx + BLOCK <= w; bx += BLOCK) {
            ++blocks;
            double sum[3] = {0, 0, 0};
            for (int y = by; y < by + BLOCK; ++y)
                for (int x = bx; x < bx + BLOCK; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const size_t i = (static_cast<size_t>(y) * w + x) * 4 + c;
                        sum[c] += int(pa[i]) - int(pb[i]);
                    }
            for (double s : sum)
                if (std::abs(s) / (BLOCK * BLOCK) > BLOCK_LEVELS) {
                    ++apart;
                    break;
                }
        }
    r.blocks = blocks ? static_cast<double>(apart) / blocks : 0;
    return r;
}

// A draw list as replay-lists.mjs reads it.
void WriteList(const fs::path& file, const gfx::Canvas& list, int w, int h) {
    std::ofstream out(file, std::ios::binary);
    const uint32_t head[6] = {static_cast<uint32_t>(w),
                              static_cast<uint32_t>(h),
                              static_cast<uint32_t>(list.Commands().size()),
                              static_cast<uint32_t>(list.Texts().size()),
                              0,
                              0};
    out.write("MRDL", 4);
    out.write(reinterpret_cast<const char*>(head), sizeof head);
    out.write(reinterpret_cast<const char*>(list.Commands().data()),
              static_cast<std::streamsize>(list.Commands().size() * sizeof(float)));
    out.write(list.Texts().data(), static_cast<std::streamsize>(list.Texts().size()));
}

// The button `tap HANDLER` presses now (the topmost one with that handler that the hit test
// reaches at its centre).
ui::Button* ReachedButton(ui::UiRoot& root, const std::string& handler) {
    const auto target = root.TapTarget(handler);
    if (!target) return nullptr;
    const auto order = root.DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* b = ui::As<ui::Button>(*it);
        if (!b || b->handler != handler) continue;
        const ui::Rect r = b->ScreenRect();
        if (r.x == target->x && r.y == target->y && r.w == target->w && r.h == target->h) return b;
    }
    return nullptr;
}

// The picture of a list in the window's pixels x0..x0+w, y0..y0+h (of the whole window's picture).
Image Region(const gfx::Canvas& list, const ScreenArea& area, int x0, int y0, int w, int h) {
    const RenderView whole = RenderView::Fit(static_cast<int>(std::lround(area.Width())),
                                             static_cast<int>(std::lround(area.Height())));
    Image image(w, h);
    CairoRenderer renderer;
    renderer.Render(list, image.Surface(), {1, whole.ox - x0, whole.oy - y0});
    return image;
}

// The buttons the hit test reaches that the picture does not show: for each, the frame is drawn
// again without it, and inside its box the two pictures must differ (it shows). A button that
// draws nothing of its own (a transparent tap area) is left out.
std::vector<std::string> UnseenButtons(testing::GameSession& g) {
    std::vector<std::string> unseen;
    ui::UiRoot* root = g.Ctx().ui;
    if (!root) return {"(no UI)"};
    gfx::Canvas withList;
    g.driver->RecordStill(withList);
    const ScreenArea& area = g.device.screen;
    const RenderView whole = RenderView::Fit(static_cast<int>(std::lround(area.Width())),
                                             static_cast<int>(std::lround(area.Height())));
    for (const std::string& handler : root->TappableButtons()) {
        ui::Button* b = ReachedButton(*root, handler);
        if (!b) {
            unseen.push_back(handler + " (not found)");
            continue;
        }
        const float keep = b->alpha;
        b->alpha = 0;
        gfx::Canvas withoutList;
        g.driver->RecordStill(withoutList);
        b->alpha = keep;
        if (withoutList.Commands() == withList.Commands()) continue;
        // Its box in the window's pixels.
        const ui::Rect r = b->ScreenRect();
        const int x0 = static_cast<int>(std::floor(r.x + whole.ox)),
                  y0 = static_cast<int>(std::floor(r.y + whole.oy));
        const int x1 = static_cast<int>(std::ceil(r.x + r.w + whole.ox));
        const int y1 = static_cast<int>(std::ceil(r.y + r.h + whole.oy));
        if (x1 <= x0 || y1 <= y0) {
            unseen.push_back(handler + " (no size)");
            continue;
        }
        const Image with = Region(withList, area, x0, y0, x1 - x0, y1 - y0);
        const Image without = Region(withoutList, area, x0, y0, x1 - x0, y1 - y0);
        int changed = 0;
        for (int y = 0; y < with.Height(); ++y)
            for (int x = 0; x < with.Width(); ++x) {
                const gfx::Color p = with.At(x, y), q = without.At(x, y);
                if (std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 16) ++changed;
            }
        const int pixels = with.Width() * with.Height();
        if (changed < std::max(12, pixels / 100)) unseen.push_back(handler);
    }
    return unseen;
}

// Every screen and dialog the scene holds (the panels flagged as dialogs or screens), by name.
std::vector<ui::Panel*> AllPanels(Node& node) {
    std::vector<ui::Panel*> out;
    std::function<void(Node&)> walk = [&](Node& n) {
        if (auto* p = ui::As<ui::Panel>(&n); p && p->isDialog) out.push_back(p);
        for (const auto& child : n.Children()) walk(*child);
    };
    walk(node);
    return out;
}

// One walk through the game in one window shape, capturing each screen: the list, the cairo
// picture, and the drawing-order check's findings.
class ScreenWalk {
  public:
    ScreenWalk(const fs::path& dir, const WindowShape& window) : dir_(dir), window_(window) {}

    void Capture(testing::GameSession& g, const std::string& what) {
        const std::string name = std::string(window_.name) + "-" + what;
        gfx::Canvas list;
        g.driver->RecordStill(list);
        const Image shot = g.driver->Screenshot();
        WriteList(dir_ / (name + ".list"), list, shot.Width(), shot.Height());
        ASSERT_TRUE(shot.WritePng((dir_ / (name + ".cairo.png")).string())) << name;
        names.push_back(name);
        for (const std::string& b : UnseenButtons(g)) unseen.push_back(name + ": " + b);
    }

    void Walk() {
        // A platform with a title screen, so the game opens on it as a page or the desktop does
        // (once an application start: the save is the one it starts with, not a reload's).
        testing::GameSession g(
            {.seedValues = {{"QIM_NUMPLACE", "8"},
                            {"QIM_UNLOCK_PLANE_LEVEL", "6"},
                            {"QIM_PLAYER_COIN", "5000"},
                            {"QIM_GAME_LEVEL", "6"},
                            {"QIM_LIST_PLANES",
                             R"({"listPlanes":[{"level":1,"parkingIndex":0},)"
                             R"({"level":2,"parkingIndex":1},{"level":3,"parkingIndex":2}],)"
                             R"("listBoxes":[]})"}},
             .warmup = 0,
             .draw = true,
             .platform = [](PlatformServices& p) { p.capabilities.titleScreen = true; }});
        g.Do("window " + std::to_string(window_.w) + " " + std::to_string(window_.h));
        g.Do("wait 1.5");
        // The title first, and its play button onto the board.
        EXPECT_TRUE(g.DialogOpen("StartPanel")) << "the game opened on its title";
        Capture(g, "StartPanel");
        visited.push_back("StartPanel");
        g.Do("tap ButtonCharacter");
        for (int i = 0; i < 20 && !g.DialogOpen("MergePanel"); ++i) g.Do("wait 0.25");
        g.Do("wait 0.6");
        EXPECT_FALSE(g.DialogOpen("StartPanel"));
        Capture(g, "board");
        // The screens the board's buttons open (each hides the board as it opens), through their
        // buttons; every other screen and dialog over the board, shown as the game shows it.
        struct ByButton {
            const char* panel;
            const char* handler;
        };
        const ByButton byButton[] = {
            {"CharacterPanel", "ButtonCharacter"}, {"SkillPanel", "ButtonSkill"},
            {"LuckyRollerPanel", "ButtonGacha"},   {"LeaderboardPanel", "ButtonLeaderboard"},
            {"SettingPanel", "ButtonSetting"},     {"shopPanel", "ButtonShowShopPanel"},
            {"speedUpPanel", "ButtonSpeed2X"},     {"aotoMergePanel", "ButtonAutoMerge"}};
        // A run's screens come in the run below.
        const std::vector<std::string> inRun = {"GamePanel", "PausePanel", "RevivePanel",
                                                "EndPanel",  "GiftPanel",  "PrizePanel"};
        auto* board = ui::As<ui::Panel>(g.app->GetEngine().FindByName("MergePanel"));
        ASSERT_NE(board, nullptr);
        for (ui::Panel* p : AllPanels(g.app->GetEngine().Root())) {
            const std::string name = p->name;
            if (p == board || std::find(inRun.begin(), inRun.end(), name) != inRun.end() || p->IsShown() ||
                std::find(visited.begin(), visited.end(), name) != visited.end())
                continue;
            const auto button = std::find_if(std::begin(byButton), std::end(byButton),
                                             [&](const ByButton& b) { return name == b.panel; });
            if (button != std::end(byButton))
                g.Do(std::string("tap ") + button->handler);
            else
                p->Show();
            g.Do("wait 0.6");  // past its opening
            EXPECT_TRUE(p->IsShown()) << name << " did not open";
            Capture(g, name);
            const auto buttons = g.Dump()["buttons"];
            if (std::find(buttons.begin(), buttons.end(), "ButtonClose") != buttons.end())
                g.Do("tap ButtonClose");
            if (p->IsShown()) p->Hide();
            g.Do("wait 0.4");
            if (!board->IsShown()) board->Show();
            g.Do("wait 0.2");
            visited.push_back(name);
        }
        // A Level run under way, then left alone to its end, through whatever it shows on the way.
        g.Do("tap ButtonPlayGameLevel");
        g.UntilRunnersGo();
        Capture(g, "run");
        EXPECT_EQ(UntilTheEndCard(g, "run-"), "EndPanel") << "the Level run came to its end card";
        // What the end card opens in its place (its buttons hide it as they open these).
        auto* end = ui::As<ui::Panel>(g.app->GetEngine().FindByName("EndPanel"));
        ASSERT_NE(end, nullptr);
        for (const ByButton& b :
             {ByButton{"GiftPanel", "ButtonGift"}, ByButton{"PrizePanel", "ButtonGacha"}}) {
            auto* p = ui::As<ui::Panel>(g.app->GetEngine().FindByName(b.panel));
            ASSERT_NE(p, nullptr) << b.panel;
            const auto buttons = g.Dump()["buttons"];
            if (std::find(buttons.begin(), buttons.end(), b.handler) != buttons.end()) {
                g.Do(std::string("tap ") + b.handler);
            } else {
                end->Hide();
                p->Show();
            }
            g.Do("wait 0.8");
            EXPECT_TRUE(p->IsShown()) << b.panel << " did not open";
            Capture(g, b.panel);
            p->Hide();
            end->Show();
            g.Do("wait 0.6");
        }
        // Back on the board, an Endless run paused at once (a runner left alone soon falls).
        BackOnTheBoard(g);
        g.Do("tap ButtonPlayEndless");
        g.UntilRunnersGo();
        g.Do("tap BtnPause");
        g.Do("wait 0.6");
        Capture(g, "PausePanel");
        // Far enough along for the revive offer when the runner falls.
        g.Ctx().Score().SetScore(500);
        g.Do("tap BtnUnPause");
        g.Do("wait 0.5");
        UntilTheEndCard(g, "endless-");
        ClaimTheReward(g, "endless-");
        EXPECT_TRUE(std::find(names.begin(), names.end(),
                              std::string(window_.name) + "-endless-RevivePanel") != names.end())
            << "the revive offer came up";
        // A Battle: its opponent search, the found opponent's 3-2-1 and the race with both rows, then
        // its end card lost (the runner left alone) and, in a second one, won.
        for (const bool win : {false, true}) {
            BackOnTheBoard(g);
            g.Do("tap ButtonPlayBattle");
            // The HUD of this scene: going back to the board builds the scene, and its HUD, anew.
            auto* hud = ui::As<GamePanel>(g.app->GetEngine().FindByName("GamePanel"));
            ASSERT_NE(hud, nullptr);
            if (!win) {
                g.Do("wait 0.8");
                EXPECT_TRUE(hud->isConnect) << "searching";
                Capture(g, "battle-search");
                // The opponent found, the count's first number.
                for (int i = 0; i < 600 && hud->Shown().conntectTip.text != "3"; ++i) g.Do("wait 0.0166667");
                g.Do("wait 0.2");
                EXPECT_EQ(hud->Shown().conntectTip.text, "3");
                Capture(g, "battle-count");
            }
            for (int i = 0; i < 600 && hud->Connecting(); ++i) g.Do("wait 0.0166667");
            EXPECT_EQ(g.Dump()["state"], "Playing");
            if (!win) {
                g.Do("wait 0.5");
                EXPECT_TRUE(hud->Shown().battleScoreObj.visible) << "both rows";
                Capture(g, "battle-run");
                EXPECT_EQ(UntilTheEndCard(g, "battle-lost-"), "EndPanel");
                ClaimTheReward(g, "battle-lost-");
            } else {
                g.Ctx().gameManager->GameSuccess(true);
                EXPECT_EQ(UntilTheEndCard(g, "battle-won-"), "EndPanel");
                EXPECT_TRUE(ClaimTheReward(g, "battle-won-")) << "a won Battle pays a box";
            }
        }
        EXPECT_NE(std::find(names.begin(), names.end(), std::string(window_.name) + "-battle-won-EndPanel"),
                  names.end());
    }

    // A reward a run earned comes up over its end card a moment after it: shown, then claimed.
    bool ClaimTheReward(testing::GameSession& g, const std::string& prefix) {
        g.Do("wait 1.6");
        if (!g.DialogOpen("NewReward")) return false;
        g.Do("wait 0.6");  // past its opening
        Capture(g, prefix + "NewReward");
        g.Do("tap ButtonClose");
        g.Do("wait 0.5");
        return true;
    }

    // From a run's end card back to the board.
    void BackOnTheBoard(testing::GameSession& g) {
        g.Do("tap ButtonGetRewardToReplay");
        for (int i = 0; i < 20 && !g.DialogOpen("MergePanel"); ++i) g.Do("wait 0.5");
        g.Do("wait 1");
    }

    // Lets a run go on alone, capturing each screen or dialog it brings up on the way, up to its
    // end card; the topmost dialog at the last look.
    std::string UntilTheEndCard(testing::GameSession& g, const std::string& prefix) {
        std::string top = "GamePanel";
        for (int i = 0; i < 120 && top != "EndPanel"; ++i) {
            g.Do("wait 0.5");
            const auto dialogs = g.Dump()["dialogs"];
            const std::string now = dialogs.empty() ? "" : dialogs.back().get<std::string>();
            if (now == top) continue;
            top = now;
            g.Do("wait 0.8");  // past its opening
            Capture(g, prefix + top);
        }
        return top;
    }

    std::vector<std::string> names, unseen, visited;

  private:
    fs::path dir_;
    WindowShape window_;
};

// Node and the browser test tools, as the browser lane has them; empty when either is missing.
std::string ReplayCommand(const fs::path& dir) {
    const fs::path tools = fs::path(MR_SOURCE_DIR) / "web" / "node_modules" / "playwright-core";
    if (!fs::exists(tools) || std::system("command -v node >/dev/null 2>&1") != 0) return {};
    return "node '" + (fs::path(MR_SOURCE_DIR) / "web" / "tests" / "replay-lists.mjs").string() + "' '" +
           dir.string() + "' 2>&1";
}

// Replays every list in `dir` in Chromium (NAME.browser.png beside each).
bool ReplayInBrowser(const std::string& command) {
    const auto [status, output] = mr::testing::RunCommand(command);
    EXPECT_EQ(status, 0) << output;
    return status == 0;
}

// The browser side needs node and the browser test tools; CI has both (unless told to leave the
// browser out, MR_SKIP_WEB=1), elsewhere a test without them is skipped.
inline bool BrowserRequired() {
    const char* skipWeb = std::getenv("MR_SKIP_WEB");
    return std::getenv("CI") && !(skipWeb && std::string(skipWeb) == "1");
}
#define MR_REPLAY_OR_SKIP(dir)                                                                    \
    do {                                                                                          \
        const std::string command = ReplayCommand(dir);                                           \
        if (command.empty() && BrowserRequired()) FAIL() << "node or web/node_modules missing";   \
        if (command.empty()) GTEST_SKIP() << "node or web/node_modules (npm ci in web/) missing"; \
        if (!ReplayInBrowser(command)) return;                                                    \
    } while (false)

void WriteDiff(const Image& a, const Image& b, const fs::path& file) {
    Image diff(a.Width(), a.Height());
    unsigned char* d = cairo_image_surface_get_data(diff.Surface());
    const int stride = cairo_image_surface_get_stride(diff.Surface());
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) {
            const gfx::Color p = a.At(x, y), q = b.At(x, y);
            const uint32_t v =
                std::min(255, 4 * std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}));
            const uint32_t px = 0xff000000u | v << 16 | v << 8 | v;
            std::memcpy(d + y * stride + 4 * x, &px, 4);
        }
    cairo_surface_mark_dirty(diff.Surface());
    diff.WritePng(file.string());
}

// One command or feature at a time, alone on the screen, so a fault in either renderer shows by
// name: the two must agree more closely here than on a whole screen (text aside, which has its
// own looser line).
TEST(ScreenshotTest, EachKindOfDrawingLooksTheSameNativelyAndInTheBrowser) {
    const fs::path dir = fs::path(MR_SOURCE_DIR) / "artifacts" / "screenshots" / "native-commands";
    fs::remove_all(dir);
    fs::create_directories(dir);
    using gfx::Color;
    struct Case {
        const char* name;
        bool text;
        std::function<void(gfx::Canvas&)> draw;
    };
    const Color ink{40, 60, 200, 255}, gold{250, 200, 40, 255};
    const std::vector<Case> cases = {
        {"fill-rect-alpha", false,
         [&](gfx::Canvas& c) {
             c.FillColor(ink);
             c.FillRect(100.5f, 200.25f, 300, 200);
             c.Alpha(0.5f);
             c.FillColor(gold);
             c.FillRect(250, 300, 300, 300);
         }},
        {"paths-curves-arcs", false,
         [&](gfx::Canvas& c) {
             c.FillColor(gold);
             c.BeginPath();
             c.MoveTo(100, 300);
             c.QuadTo(300, 100, 500, 300);
             c.BezierTo(600, 500, 300, 700, 100, 500);
             c.ClosePath();
             c.Fill();
             c.FillColor(ink);
             c.BeginPath();
             c.Arc(360, 900, 120, 0.3f, 4.5f, false);
             c.Arc(360, 900, 60, 4.5f, 0.3f, true);
             c.Fill();
             c.BeginPath();
             c.Ellipse(560, 1100, 120, 60, 0.4f);
             c.Fill();
         }},
        {"strokes-caps", false,
         [&](gfx::Canvas& c) {
             c.StrokeColor(ink);
             for (int cap = 0; cap < 3; ++cap) {
                 c.LineCap(cap);
                 c.LineWidth(18);
                 c.BeginPath();
                 c.MoveTo(120, 200 + 150.0f * cap);
                 c.LineTo(600, 260 + 150.0f * cap);
                 c.LineTo(500, 330 + 150.0f * cap);
                 c.Stroke();
             }
             c.LineWidth(3);
             c.StrokeRoundRect(100, 800, 500, 300, 40, gold, 6);
         }},
        {"transforms", false,
         [&](gfx::Canvas& c) {
             c.Save();
             c.Translate(360, 640);
             c.Rotate(0.5f);
             c.Scale(1.5f, 0.75f);
             c.FillRoundRect(-150, -100, 300, 200, 30, ink);
             c.Restore();
             c.SetTransform(1, 0.2f, -0.1f, 1, 50, 100);
             c.FillRoundRect(0, 0, 200, 100, 20, gold);
         }},
        {"gradients", false,
         [&](gfx::Canvas& c) {
             c.LinearGradient(100, 0, 620, 0, ink, gold);
             c.FillRect(100, 150, 520, 300);
             c.RadialGradient(360, 850, 20, 260, Color{255, 255, 255, 255}, Color{200, 30, 60, 0});
             c.FillRect(60, 550, 600, 600);
         }},
        {"clips", false,
         [&](gfx::Canvas& c) {
             c.Save();
             c.BeginPath();
             c.Rect(150.4f, 200.6f, 300, 300);
             c.Clip();
             c.FillCircle(300, 350, 220, ink);
             c.Restore();
             c.Save();
             c.BeginPath();
             c.Arc(360, 900, 200, 0, 6.2831853f);
             c.Clip();
             c.FillColor(gold);
             c.FillRect(0, 800, 720, 400);
             c.Restore();
         }},
        {"shadows", false,
         [&](gfx::Canvas& c) {
             c.Shadow(12, 0, 8, Color{0, 0, 0, 160});
             c.FillRoundRect(120, 200, 480, 260, 36, gold);
             c.Shadow(30, 10, 10, Color{200, 0, 0, 200});
             c.FillCircle(360, 900, 150, ink);
             c.NoShadow();
         }},
        {"text", true,
         [&](gfx::Canvas& c) {
             c.FillColor(Color{255, 255, 255, 255});
             c.Text("Merge Roll 123", 360, 200, 64, gfx::TextAlign::Center, true);
             c.Text("left, medium", 60, 400, 40, gfx::TextAlign::Left, false);
             c.Text("right aligned", 660, 500, 40, gfx::TextAlign::Right, true);
             c.Text("squeezed into a narrow box", 360, 650, 48, gfx::TextAlign::Center, true, 300);
             c.Text("合并滚动", 360, 800, 56);
         }},
        {"text-outline-shadow", true,
         [&](gfx::Canvas& c) {
             c.Shadow(6, 0, 3, Color{0, 0, 0, 110});
             c.StrokeColor(Color{60, 20, 90, 255});
             c.LineWidth(16);
             c.StrokeText("MERGE", 360, 400, 120);
             c.FillColor(gold);
             c.Text("MERGE", 360, 400, 120);
             c.NoShadow();
         }},
    };
    std::vector<std::pair<std::string, bool>> names;
    for (const Case& k : cases) {
        gfx::Canvas list;
        list.KeepPictures(false);
        list.BeginFrame();
        list.Clear(Color{90, 130, 110, 255});
        k.draw(list);
        const Image shot = RenderFrame(list, 720, 1280);
        WriteList(dir / (std::string(k.name) + ".list"), list, 720, 1280);
        ASSERT_TRUE(shot.WritePng((dir / (std::string(k.name) + ".cairo.png")).string()));
        names.emplace_back(k.name, k.text);
    }
    MR_REPLAY_OR_SKIP(dir);
    for (const auto& [name, text] : names) {
        auto cairo = Image::ReadPng((dir / (name + ".cairo.png")).string());
        auto browser = Image::ReadPng((dir / (name + ".browser.png")).string());
        ASSERT_TRUE(cairo && browser) << name;
        const Apart apart = Compare(*cairo, *browser);
        ASSERT_TRUE(apart.sameSize) << name;
        WriteDiff(*cairo, *browser, dir / (name + ".diff.png"));
        EXPECT_LE(apart.blocks, text ? MAX_BLOCKS_APART_TEXT : MAX_BLOCKS_APART_ALONE)
            << name << ": " << apart.blocks * 100 << " % of the blocks differ";
        EXPECT_LE(apart.mean, text ? MAX_MEAN_LEVELS_TEXT : MAX_MEAN_LEVELS_ALONE) << name;
        if (std::getenv("MR_SCREENSHOT_READINGS"))
            std::printf("%-24s blocks %.3f %%  mean %.2f\n", name.c_str(), apart.blocks * 100, apart.mean);
        fs::remove(dir / (name + ".list"));
    }
}

// The drawing-order check itself, on a fixture with a fault put in on purpose: the title screen's
// picture drawn over the open settings (as if it were painted after them without taking their
// presses). The settings' buttons are still what the hit test reaches, but none of them shows.
TEST(ScreenshotTest, TheDrawingOrderCheckFindsADialogDrawnUnderAnother) {
    testing::GameSession g({.warmup = 0, .draw = true});
    g.Do("wait 1");
    g.Do("tap ButtonSetting");
    g.Do("wait 0.6");
    ASSERT_TRUE(g.DialogOpen("SettingPanel"));
    const auto buttons = g.Dump()["buttons"];
    ASSERT_NE(std::find(buttons.begin(), buttons.end(), "ButtonClose"), buttons.end());
    EXPECT_EQ(UnseenButtons(g), std::vector<std::string>{}) << "drawn in order, every button shows";

    auto* title = ui::As<ui::Panel>(g.app->GetEngine().FindByName("StartPanel"));
    ASSERT_NE(title, nullptr);
    ASSERT_FALSE(title->IsShown());
    Connection over = g.Ctx().scene.onDraw.Connect([title](gfx::Canvas& c) {
        const ui::Affine m = title->WorldMatrix();
        c.Save();
        c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
        title->Draw(c);
        c.Restore();
    });
    const std::vector<std::string> unseen = UnseenButtons(g);
    EXPECT_NE(std::find(unseen.begin(), unseen.end(), "ButtonClose"), unseen.end());
    EXPECT_EQ(unseen.size(), buttons.size()) << "none of the settings' buttons shows";
}

TEST(ScreenshotTest, AScreenshotCoversTheWholeWindowTheGameIsLaidOutFor) {
    testing::GameSession g({.warmup = 0, .draw = true});
    g.Do("wait 0.5");
    const Image box = g.driver->Screenshot();
    EXPECT_EQ(box.Width(), 720);
    EXPECT_EQ(box.Height(), 1280);
    g.Do("window 412 915");
    const Image phone = g.driver->Screenshot();
    EXPECT_EQ(phone.Width(), 720);
    EXPECT_EQ(phone.Height(), 1599) << "the phone's shape at one pixel per logical pixel";
    EXPECT_EQ(phone.At(360, 3).a, 255) << "drawn to the window's top edge";
    EXPECT_EQ(phone.At(360, 1596).a, 255) << "and its bottom one";
    const fs::path file =
        fs::temp_directory_path() / ("mergeroll-shot-" + std::to_string(::getpid()) + ".png");
    g.Do("screenshot " + file.string());
    const auto read = Image::ReadPng(file.string());
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Rgba(), phone.Rgba()) << "the file holds the frame on screen";
    fs::remove(file);
    EXPECT_NE(g.Fails("window 1 10000").find("too narrow"), std::string::npos);
    EXPECT_NE(g.Fails("screenshot /nonexistent-folder/x.png").find("cannot write"), std::string::npos);
}

TEST(ScreenshotTest, EveryScreenDrawsTheSameNativelyAndInTheBrowserAndShowsEveryButtonItTakes) {
    const fs::path dir = fs::path(MR_SOURCE_DIR) / "artifacts" / "screenshots" / "native";
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::vector<std::string> names, unseen;
    for (const WindowShape& w : WINDOWS) {
        ScreenWalk walk(dir, w);
        walk.Walk();
        if (::testing::Test::HasFatalFailure()) return;
        EXPECT_GE(walk.visited.size(), 10u) << "the scene's screens and dialogs were shown";
        names.insert(names.end(), walk.names.begin(), walk.names.end());
        unseen.insert(unseen.end(), walk.unseen.begin(), walk.unseen.end());
    }
    std::string unseenText;
    for (const std::string& u : unseen) unseenText += "\n  " + u;
    EXPECT_TRUE(unseen.empty()) << "buttons the hit test reaches but the picture does not show:"
                                << unseenText;

    MR_REPLAY_OR_SKIP(dir);
    for (const std::string& name : names) {
        auto cairo = Image::ReadPng((dir / (name + ".cairo.png")).string());
        auto browser = Image::ReadPng((dir / (name + ".browser.png")).string());
        ASSERT_TRUE(cairo && browser) << name;
        const Apart apart = Compare(*cairo, *browser);
        ASSERT_TRUE(apart.sameSize) << name;
        EXPECT_LE(apart.blocks, MAX_BLOCKS_APART)
            << name << ": " << apart.blocks * 100 << " % of the blocks differ";
        EXPECT_LE(apart.mean, MAX_MEAN_LEVELS) << name;
        if (std::getenv("MR_SCREENSHOT_READINGS")) WriteDiff(*cairo, *browser, dir / (name + ".diff.png"));
        if (std::getenv("MR_SCREENSHOT_READINGS"))
            std::printf("%-40s blocks %.3f %%  mean %.2f\n", name.c_str(), apart.blocks * 100, apart.mean);
        fs::remove(dir / (name + ".list"));
    }
}

}  // namespace
}  // namespace mr

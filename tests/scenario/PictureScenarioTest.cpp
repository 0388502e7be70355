// The pictures of a whole session as the browser would get them: every picture a frame shows was
// handed to the backend in that frame or an earlier one and not dropped since, through the board,
// the catalogue scrolled end to end, every dialog stacked, a run and a reload.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "support/GameSession.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

// What the browser's replayer keeps, frame by frame.
struct KeptByBackend {
    std::set<int> kept;
    int shown = 0, recorded = 0, unknown = 0;
    void Present(const gfx::Canvas& c) {
        const auto& f = c.Commands();
        for (size_t i = 0; i < f.size();) {
            const auto op = static_cast<gfx::Op>(static_cast<int>(f[i]));
            const int id = gfx::OpArgCount(op) > 0 ? static_cast<int>(f[i + 1]) : 0;
            if (op == gfx::Op::PictureBegin) {
                kept.insert(id);
                ++recorded;
            }
            if (op == gfx::Op::PictureDrop) kept.erase(id);
            if (op == gfx::Op::PictureDraw) {
                ++shown;
                unknown += kept.count(id) == 0;
            }
            i += 1 + static_cast<size_t>(std::max(0, gfx::OpArgCount(op)));
        }
    }
};

std::string FullBoard() {
    std::ostringstream s;
    s << R"({"listPlanes":[)";
    for (int i = 0; i < 12; ++i)
        s << (i ? "," : "") << R"({"level":)" << i + 1 << R"(,"parkingIndex":)" << i << "}";
    s << R"(],"listBoxes":[]})";
    return s.str();
}

TEST(PictureScenarioTest, EveryPictureShownIsOneTheBackendKeeps) {
    testing::GameSession g({.warmup = 0, .draw = true});
    KeptByBackend page;
    // After the app has recorded the frame (it listens first), as the frame loop presents it.
    Connection present = g.app->GetEngine().onDraw.Connect([&] { page.Present(g.app->Canvas()); });
    const std::vector<std::string> store = {"set QIM_NUMPLACE 12", "set QIM_UNLOCK_PLANE_LEVEL 12",
                                            "set QIM_LIST_PLANES " + FullBoard(), "reload", "wait 0.5"};
    for (const std::string& line : store) g.Do(line);
    if (g.DialogOpen("StartPanel")) g.Do("tap ButtonCharacter");
    g.Do("wait 1");

    g.Do("tap ButtonShowShopPanel");
    g.Do("wait 0.5");
    // A finger drags the catalogue to its end and back, row by row through the view's edges.
    const auto view = g.Ctx().ui->TapTarget("shopScrollView");
    ASSERT_TRUE(view);
    const float x = view->x + view->w / 2, top = view->y + 80, bottom = view->y + view->h - 80;
    for (int pass = 0; pass < 6; ++pass) {
        const bool up = pass % 2 == 0;
        g.Do("press " + std::to_string(x) + " " + std::to_string(up ? bottom : top));
        for (int step = 1; step <= 12; ++step) {
            const float y = up ? bottom - (bottom - top) * step / 12 : top + (bottom - top) * step / 12;
            g.Do("move " + std::to_string(x) + " " + std::to_string(y));
        }
        g.Do("release " + std::to_string(x) + " " + std::to_string(up ? top : bottom));
        g.Do("wait 0.4");
    }
    g.Do("background 1800");  // the offline dialog over the catalogue
    g.Do("wait 1");
    for (const char* name : {"adsGetTicketPanel", "adsAirDropTipPanel", "adsUpgradeCharPanel", "speedUpPanel",
                             "aotoMergePanel", "tipNewLevel", "tipNewPlane", "newThemeTipPanel"}) {
        auto* dialog = ui::As<ui::Panel>(g.app->GetEngine().FindByName(name));
        ASSERT_NE(dialog, nullptr) << name;
        dialog->Show();
        g.Do("wait 0.1");
    }
    g.Do("wait 1");
    g.Do("reload");
    g.Do("wait 0.5");
    g.Do("tap ButtonPlayGameLevel");
    g.Do("wait 4");

    EXPECT_GT(page.recorded, 100) << "the session's pictures were recorded";
    EXPECT_GT(page.shown, 20 * page.recorded) << "and shown far more often than recorded";
    EXPECT_EQ(page.unknown, 0) << "no frame shows a picture the backend does not have";
}

}  // namespace
}  // namespace mr

// The board's life and rewards through the real game: rows that keep to a tall window's edges
// (and stay pressable there), units that breathe unless less motion or battery saving is asked
// for, a dragged unit's lift and shadow over a bin that lights up, coins that fly to the counter
// from where they were earned (also after a run's reload), bursts that grow with the level, and
// none of the motion for players who ask for less.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/MergeParticle.h"
#include "merge/MergePlane.h"
#include "merge/ParkingPlace.h"
#include "merge/board/PlayerBalances.h"
#include "merge/screen/BoardJuice.h"
#include "support/GameSession.h"
#include "ui/Sprite.h"

namespace mr {
namespace {

// A board save of units (level, place) as the store keeps it.
std::string Board(const std::vector<std::pair<int, int>>& units) {
    std::string s = R"({"listPlanes":[)";
    for (size_t i = 0; i < units.size(); ++i)
        s += (i ? "," : "") + std::string(R"({"level":)") + std::to_string(units[i].first) +
             R"(,"parkingIndex":)" + std::to_string(units[i].second) + "}";
    return s + R"(],"listBoxes":[]})";
}

PrefMap BoardOf(const std::vector<std::pair<int, int>>& units, int unlocked, PrefMap more = {}) {
    more["QIM_LIST_PLANES"] = Board(units);
    more[MergeDataManager::KEY_UNLOCK_PLANE_LEVEL] = std::to_string(unlocked);
    return more;
}

struct Juicy : testing::GameSession {
    explicit Juicy(testing::SessionOptions o) : GameSession(std::move(o)) {}
    MergePanel& Board() { return *MergeScreenOf(Ctx()); }
    MergePlane* Unit(int place) { return Board().GetPlace(place)->GetPlane(); }
    ui::Widget& Named(const std::string& name) {
        auto* w = As<ui::Widget>(Ctx().engine.FindByName(name));
        EXPECT_NE(w, nullptr) << name;
        return *w;
    }
    nlohmann::json Juice() { return Dump()["juice"]; }
};

// ---------------------------------------------------------------- the window

TEST(JuiceScenarioTest, RowsKeepToTheWindowsEdgesFrom9By16To9By21AndStayPressable) {
    struct Case {
        const char* window;
        float w, h, insetTop, insetBottom;
        float topShift, bottomShift;  // how far the top row rises and the bottom row sinks
    };
    const Case cases[] = {
        {"9:16 phone", 360, 640, 0, 0, 0, 0},
        {"412 x 915 phone", 412, 915, 0, 0, -159.5f, 159.5f},
        {"9:21 phone", 1080, 2520, 0, 0, -200, 200},
        // 1558.2 logical pixels tall, 139.1 above and below the design; notch 86.8, home bar 62.8.
        {"notched 9:19.5 phone", 390, 844, 47, 34, -139.08f + 86.77f, 139.08f - 62.77f},
        {"taller than 9:21", 360, 960, 0, 0, -200, 200},
        {"desktop window", 1280, 800, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenArea area = ScreenArea::ForWindow(c.w, c.h, c.insetTop, c.insetBottom);
        Juicy s({.seedValues = BoardOf({{1, 0}}, 1),
                 .platform = [&area](PlatformServices& p) { p.screen = &area; }});
        const ui::Rect coin = s.Named("coinIcon").ScreenRect();
        const ui::Rect level = s.Named("ButtonPlayGameLevel").ScreenRect();
        const ui::Rect place = s.Board().GetPlace(0)->ScreenRect();
        // Where they stand in the 720 x 1280 design: the coin icon 32 px above the bar's centre
        // line at 54, the Level button's bottom at 1172 + 68, the first place's centre at 420.
        EXPECT_NEAR(coin.y, 54 - 32 + c.topShift, 1.5f) << c.window;
        EXPECT_NEAR(level.y + level.h, 1172 + 68 + c.bottomShift, 1.5f) << c.window;
        EXPECT_NEAR(place.Center().y, 420, 1) << c.window << ": the board stays in the middle";
        EXPECT_GE(coin.y, area.top + area.insetTop - 1) << c.window << ": clear of the notch";
        EXPECT_LE(level.y + level.h, area.bottom - area.insetBottom + 1)
            << c.window << ": clear of the home bar";
        // A press where the button is drawn reaches it, past the design box's bottom too.
        s.Do("tap ButtonPlayGameLevel");
        EXPECT_EQ(s.Dump()["state"], "Playing") << c.window;
        // The end card's wallet, which a payout's coins fly into, stands where the board's does.
        s.Ctx().gameManager->GameOver();
        s.Do("wait 2");  // the card has popped in
        ASSERT_TRUE(s.DialogOpen("EndPanel")) << c.window;
        EXPECT_NEAR(s.Named("walletIcon").ScreenRect().Center().y, coin.Center().y, 1.5f) << c.window;
    }
}

// ---------------------------------------------------------------- idle life

// The picture of the unit on place 0, frame by frame for `seconds`: its scale and position.
std::vector<std::pair<Vec3, Vec3>> Watch(Juicy& s, double seconds) {
    std::vector<std::pair<Vec3, Vec3>> seen;
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
        s.Do("wait 0.0166667");
        const ui::Sprite& sprite = *s.Unit(0)->sprite;
        seen.emplace_back(sprite.localScale, sprite.localPosition);
    }
    return seen;
}

bool Still(const std::vector<std::pair<Vec3, Vec3>>& seen) {
    for (const auto& [scale, pos] : seen)
        if (scale != Vec3::One() || pos != Vec3{}) return false;
    return true;
}

TEST(JuiceScenarioTest, UnitsBreatheOutOfStepUnlessLessMotionOrBatterySavingIsAsked) {
    struct Case {
        const char* who;
        bool reducedMotion;
        const char* batterySave;
        bool alive;
    };
    const Case cases[] = {
        {"everyone else", false, "0", true},
        {"less motion", true, "0", false},
        {"battery saving", false, "1", false},
    };
    for (const Case& c : cases) {
        Juicy s({.seedValues = BoardOf({{1, 0}, {2, 1}}, 2, {{"QIM_BATTERY_SAVE", c.batterySave}}),
                 .reducedMotion = c.reducedMotion});
        const auto seen = Watch(s, 6);
        EXPECT_EQ(!Still(seen), c.alive) << c.who;
        if (!c.alive) continue;
        // It breathes from its feet: the picture's bottom edge stays put while it is not hopping.
        float lowest = 1e9f, highest = -1e9f;
        for (const auto& [scale, pos] : seen) {
            lowest = std::min(lowest, scale.y);
            highest = std::max(highest, scale.y);
        }
        EXPECT_GT(highest - lowest, MergePlane::BREATH) << "a visible breath";
        // Two units are never in step.
        const ui::Sprite& a = *s.Unit(0)->sprite;
        const ui::Sprite& b = *s.Unit(1)->sprite;
        EXPECT_NE(a.localScale.y, b.localScale.y) << "out of step";
    }
    Juicy saving({.seedValues = {{"QIM_BATTERY_SAVE", "1"}}});
    EXPECT_EQ(saving.Ctx().engine.targetFrameRate, GameManager::BATTERY_SAVE_FRAME_RATE);
    saving.Ctx().Game().SetBatterySave(0);
    EXPECT_EQ(saving.Ctx().engine.targetFrameRate, GameManager::FRAME_RATE) << "switched off at once";
    EXPECT_TRUE(saving.Ctx().IdleMotion());
}

TEST(JuiceScenarioTest, ADraggedUnitLiftsOverItsShadowAndTheBinLightsUnderIt) {
    Juicy s({.seedValues = BoardOf({{3, 0}}, 3), .reducedMotion = true});
    MergePlane& unit = *s.Unit(0);
    const ui::Vec2 from = unit.ScreenPosition();
    const ui::Vec2 bin = s.Board().Shown().recycleObj.screenPosition;
    s.Do("press " + std::to_string(from.x) + " " + std::to_string(from.y));
    s.Do("move " + std::to_string(from.x) + " " + std::to_string(from.y - 30));
    s.Do("move " + std::to_string(from.x + 40) + " " + std::to_string(from.y + 60));
    s.Do("wait 0.05");
    EXPECT_TRUE(unit.dragShadow->Visible());
    EXPECT_FLOAT_EQ(unit.sprite->localScale.x, MergePlane::LIFT_SCALE);
    EXPECT_LT(unit.sprite->localPosition.y, -MergePlane::LIFT_PIXELS / 2) << "lifted";
    EXPECT_FLOAT_EQ(s.Board().Shown().recycleObj.feedbackScale, 1) << "not over the bin yet";
    s.Do("move " + std::to_string(bin.x) + " " + std::to_string(bin.y));
    s.Do("wait 0.05");
    EXPECT_GT(s.Board().Shown().recycleObj.feedbackScale, 1) << "the bin lights up under the unit";
    s.Do("release " + std::to_string(bin.x) + " " + std::to_string(bin.y));
    s.Do("wait 0.05");
    EXPECT_TRUE(s.Dump()["places"][0].is_null()) << "sold";
    EXPECT_FLOAT_EQ(s.Board().Shown().recycleObj.feedbackScale, 1) << "the bin goes back to rest";
}

// ---------------------------------------------------------------- rewards

TEST(JuiceScenarioTest, ASalesCoinsFlyFromTheBinToTheCounterAndItsPriceFloatsUp) {
    Juicy s({.seedValues = BoardOf({{4, 0}}, 4)});
    const ui::Vec2 bin = s.Board().Shown().recycleObj.screenPosition;
    const ui::Vec2 counter = s.Named("coinIcon").ScreenPosition();
    const int before = s.Juice()["landed"];
    s.Do("recycle 0");
    const auto j = s.Juice();
    ASSERT_FALSE(j["flying"].empty());
    const auto& first = j["flying"][0];
    EXPECT_LT(std::hypot(first["x"].get<float>() - bin.x, first["y"].get<float>() - bin.y), 80)
        << "from the bin";
    const std::string price = "+" + MergeDataManager::GetPriceFormat(MergeDataManager::BASE_PRICE_ALL[3]);
    EXPECT_EQ(j["floating"], nlohmann::json::array({price}));
    // The first coins land after their burst and flight: the counter swells as they do.
    s.Do("wait " + std::to_string(BoardJuice::BURST_SECONDS + BoardJuice::FLIGHT_SECONDS + 0.05f));
    EXPECT_GT(s.Named("coinPill").localScale.x, 1.05f) << "the counter pulses";
    s.Do("wait 1.5");
    EXPECT_FLOAT_EQ(s.Named("coinPill").localScale.x, 1) << "and settles";
    const auto done = s.Juice();
    EXPECT_TRUE(done["flying"].empty());
    EXPECT_GE(done["landed"].get<int>() - before, static_cast<int>(j["flying"].size()));
    EXPECT_NEAR(done["lastLanding"]["x"].get<float>(), counter.x, 0.5f);
    EXPECT_NEAR(done["lastLanding"]["y"].get<float>(), counter.y, 0.5f);
}

TEST(JuiceScenarioTest, MoreCoinsFlyTheMoreARewardIsWorth) {
    // Against a board earning 100 a second: an income tick's worth is 500.
    struct Case {
        const char* reward;
        int64_t amount;
        int coins;
    };
    const Case cases[] = {
        {"one unit's income tick", 40, 1},
        {"the board's income tick", 500, 2},
        {"the level-up reward (30 s)", 3000, 3},
        {"an hour offline", 360000, 11},
        {"far more than anything", int64_t{1} << 50, BoardJuice::MAX_COINS},
    };
    int last = 0;
    for (const Case& c : cases) {
        const int n = BoardJuice::CoinsFor(c.amount, 100);
        EXPECT_EQ(n, c.coins) << c.reward;
        EXPECT_GE(n, last) << c.reward;
        last = n;
    }
    EXPECT_EQ(BoardJuice::CoinsFor(0, 100), 0);
    EXPECT_EQ(BoardJuice::CoinsFor(10, 0), 2) << "an empty board still shows a gain";
}

TEST(JuiceScenarioTest, RewardsPaidAwayFromTheBoardFlyInWhenItComesBackAlsoAfterARunsReload) {
    Juicy s({.seedValues = BoardOf({}, 1)});
    PlayerBalances* balances = &s.Ctx().Merge().Balances();
    s.Do("tap ButtonSkill");
    balances->UpdateCoin(5000);
    balances->UpdateGem(3);
    EXPECT_TRUE(s.Juice()["flying"].empty()) << "nothing flies over a hidden board";
    s.Do("tap ButtonClose");
    s.Do("wait 0.15");  // every gem has left (they start a moment apart)
    auto j = s.Juice();
    int gems = 0;
    for (const auto& f : j["flying"]) gems += f["gem"].get<bool>();
    EXPECT_EQ(gems, 3);
    EXPECT_GT(j["flying"].size(), 3u) << "coins as well";
    s.Do("wait 1.5");

    // A run's reward is paid on its end card, the scene then reloads: it arrives on the new board.
    s.Do("tap ButtonPlayGameLevel");
    s.Ctx().Merge().Balances().UpdateCoin(9000);
    s.Do("reload");
    s.Do("wait 0.1");
    j = s.Juice();
    EXPECT_FALSE(j["flying"].empty()) << "the run's coins fly in on the board";
    s.Do("wait 1.5");
    EXPECT_GT(s.Juice()["landed"].get<int>(), 0);
}

TEST(JuiceScenarioTest, AMergeBurstsAsBigAsItsLevelFloatsItsExperienceAndANewLevelShakes) {
    Juicy s({.seedValues = BoardOf({{1, 0}, {1, 1}, {20, 2}, {20, 3}}, 25)});
    s.Do("drag 0 1");
    s.Do("wait 0.35");  // past the result's reveal
    const float small = s.Board().GetPlace(1)->mergeParticle->Strength();
    EXPECT_EQ(s.Juice()["floating"][0],
              "+" + MergeDataManager::GetPriceFormat(MergeDataManager::BASE_PLANE_EXP[1]) + " XP");
    s.Do("wait 1.5");
    s.Do("drag 2 3");
    s.Do("wait 0.35");
    const float big = s.Board().GetPlace(3)->mergeParticle->Strength();
    EXPECT_FLOAT_EQ(small, 1 + 1.2f / 34);
    EXPECT_GT(big, 1.6f) << "a level-21 result bursts wider";
    EXPECT_EQ(s.Juice()["shakes"], 0) << "no shake below the highest level";

    // The first unit of a new highest level shakes the board, and the board comes back to rest.
    Juicy top({.seedValues = BoardOf({{5, 0}, {5, 1}}, 5)});
    top.Do("drag 0 1");
    top.Do("wait 0.35");
    EXPECT_EQ(top.Juice()["shakes"], 1);
    top.Do("wait 1");
    EXPECT_EQ(top.Board().localPosition, Vec3{});
}

TEST(JuiceScenarioTest, WithLessMotionNoCoinFliesNothingFloatsAndNothingShakes) {
    Juicy s({.seedValues = BoardOf({{5, 0}, {5, 1}, {3, 2}}, 5), .reducedMotion = true});
    s.Do("recycle 2");
    s.Do("drag 0 1");
    for (int i = 0; i < 30; ++i) {
        s.Do("wait 0.05");
        const auto j = s.Juice();
        ASSERT_TRUE(j["flying"].empty());
        ASSERT_TRUE(j["floating"].empty());
        ASSERT_EQ(s.Board().localPosition, Vec3{});
    }
    EXPECT_EQ(s.Juice()["shakes"], 0);
    EXPECT_EQ(s.Dump()["places"][1]["unit"], 6) << "the merge itself happened";
}

}  // namespace
}  // namespace mr

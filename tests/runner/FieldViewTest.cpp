// What the run looks like: each theme's field told apart by its colours, the draw list back to
// front, a rolling cube that turns and a hopper that leaves the ground, deaths that show, and the
// far rows fading into the backdrop.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "game/GameManager.h"
#include "gfx/Canvas.h"
#include "runner/FieldObjects.h"
#include "runner/FieldView.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/RunnerBot.h"
#include "support/GameSession.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

// One launch with a chosen character (its theme and kind) at a level, in a run steered by the
// autopilot.
struct Look : testing::GameSession {
    Look(const std::string& character, int level, uint64_t seed = 4)
        : GameSession([&] {
              testing::SessionOptions o;
              o.seedValues = {{"QIM_GAME_LEVEL", std::to_string(level)},
                              {"QIM_CURRENT_CHARACTER", character}};
              o.seed = seed;
              return o;
          }()) {}
    FieldView& Field() { return *As<FieldView>(Ctx().engine.FindByName("FieldView")); }
    PlayerController& Player() { return *PlayerRunner(Ctx().gameManager->Run()); }
    void Play(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (Ctx().gameManager->GetGameState() == GameState::Playing && pilot.TapNow())
                Do("touch");
            else
                Do("wait 0.0166667");
        }
    }
    gfx::Canvas FieldFrame() {
        gfx::Canvas c;
        c.BeginFrame();
        Field().Draw(c);
        return c;
    }
    RunnerBot pilot{Ctx(), {0, 6, 2}};
};

// The fill colours of a frame with how often each is used.
std::map<uint32_t, int> Fills(const gfx::Canvas& c) {
    std::map<uint32_t, int> out;
    const auto& f = c.Commands();
    for (size_t i = 0; i < f.size();) {
        const auto op = static_cast<gfx::Op>(static_cast<int>(f[i]));
        if (op == gfx::Op::FillColor && f[i + 4] > 200)
            ++out[(static_cast<uint32_t>(f[i + 1]) << 16) | (static_cast<uint32_t>(f[i + 2]) << 8) |
                  static_cast<uint32_t>(f[i + 3])];
        i += 1 + static_cast<size_t>(gfx::OpArgCount(op));
    }
    return out;
}

TEST(FieldViewTest, EachThemesFieldHasItsOwnColours) {
    // The tile colours of one theme's frame are never among another theme's most used fills.
    const char* characters[] = {"007", "013", "019", "025", "031", "001"};  // Snow … Japan
    std::vector<std::set<uint32_t>> mostUsed;
    for (const char* id : characters) {
        Look l(id, 12, 2);
        l.Do("tap ButtonPlayGameLevel");
        l.Play(2);
        const auto fills = Fills(l.FieldFrame());
        std::vector<std::pair<int, uint32_t>> byUse;
        for (auto [col, n] : fills) byUse.push_back({n, col});
        std::sort(byUse.rbegin(), byUse.rend());
        std::set<uint32_t> top;
        for (size_t i = 0; i < byUse.size() && i < 2; ++i) top.insert(byUse[i].second);
        mostUsed.push_back(top);
    }
    for (size_t a = 0; a < mostUsed.size(); ++a)
        for (size_t b = a + 1; b < mostUsed.size(); ++b)
            for (uint32_t col : mostUsed[a])
                EXPECT_EQ(mostUsed[b].count(col), 0u)
                    << characters[a] << " and " << characters[b] << " share " << col;
}

TEST(FieldViewTest, ARollingCubeTurnsAboutItsEdgeAndAHopperLeavesTheGround) {
    for (const char* id : {"001", "006"}) {
        Look l(id, 2);
        l.Do("tap ButtonPlayGameLevel");
        l.Play(1);
        PlayerController& p = l.Player();
        // Between two steps, and halfway through the next.
        while (p.StepProgress() > 0.1f) l.Do("wait 0.0166667");
        const auto atRest = l.FieldFrame().Commands();
        while (p.StepProgress() < 0.45f) l.Do("wait 0.0166667");
        const auto midStep = l.FieldFrame();
        EXPECT_NE(midStep.Commands(), atRest) << id;
        if (p.IsRoll()) {
            EXPECT_EQ(p.theChild.rollAngle, 90 * p.StepProgress()) << "turned by its share of the step";
        } else {
            EXPECT_GT(std::sin(3.14159265f * p.StepProgress()), 0.95f) << "near the top of its hop";
        }
    }
}

TEST(FieldViewTest, AHiddenTileShowsAsADarkPit) {
    constexpr uint32_t PIT = 0x07060C;
    for (const char* id : {"007", "019"}) {  // the snow and the Halloween worlds
        Look l(id, 12);
        l.Do("tap ButtonPlayGameLevel");
        l.Play(1);
        const int before = Fills(l.FieldFrame())[PIT];
        // A tile three steps ahead of the runner goes, as the field hides one.
        auto& ground = *As<GroundManager>(l.Ctx().gameManager->Screens().ground);
        const Vec3 at = l.Player().WorldPosition();
        GroundTile* hidden = nullptr;
        for (size_t i = static_cast<size_t>(ground.listIndex); i < ground.listGroundManager.size() && !hidden;
             ++i)
            for (const auto& child : ground.listGroundManager[i]->Children())
                if (auto* t = As<GroundTile>(child.get());
                    t && t->ActiveSelf() && std::lround(t->x + t->z - at.x - at.z) == 3) {
                    hidden = t;
                    break;
                }
        ASSERT_TRUE(hidden) << id;
        hidden->SetActive(false);
        EXPECT_EQ(Fills(l.FieldFrame())[PIT], before + 1) << id << ": the hole is drawn as a pit";
        hidden->SetActive(true);
        EXPECT_EQ(Fills(l.FieldFrame())[PIT], before) << id << ": a revealed tile is a tile again";
    }
}

TEST(FieldViewTest, TheDrawListRunsBackToFront) {
    Look l("019", 30);
    l.Do("tap ButtonPlayGameLevel");
    l.Play(3);
    const auto frame = l.FieldFrame();
    const auto& list = l.Field().DrawList();
    int tiles = 0, standing = 0;
    bool groundDone = false;
    float lastTileDepth = 1e9f;
    for (const auto& item : list) {
        if (item.layer == 0) {
            EXPECT_FALSE(groundDone) << "the ground comes first";
            if (As<GroundTile>(item.node)) {
                EXPECT_LE(item.depth, lastTileDepth + 1e-3f) << "a farther tile after a nearer one";
                lastTileDepth = item.depth;
                ++tiles;
            }
        } else {
            groundDone = true;
            ++standing;
        }
    }
    EXPECT_GT(tiles, 100);
    EXPECT_GT(standing, 3) << "obstacles, pick-ups and the runner stand on it";
    // The runner is drawn after the things standing behind it and before those in front.
    const PlayerController& p = l.Player();
    const float at = p.WorldPosition().x + p.WorldPosition().z;
    bool seen = false;
    for (const auto& item : list) {
        if (item.node == &p) {
            seen = true;
            continue;
        }
        if (item.layer != 1) continue;
        if (!seen) {
            EXPECT_GE(item.depth, at - 1e-3f);
        } else {
            EXPECT_LE(item.depth, at + 1e-3f);
        }
    }
    EXPECT_TRUE(seen);
}

TEST(FieldViewTest, ADeathShowsOnScreen) {
    // Past the first level, where the tap hand would hold it at the edge.
    Look l("001", 2);
    l.Do("tap ButtonPlayGameLevel");
    // Untouched, it rolls off the field.
    for (int i = 0; i < 60 * 10 && !l.Player().isDie; ++i) l.Do("wait 0.0166667");
    ASSERT_TRUE(l.Player().isDie);
    const auto falling = l.FieldFrame().Commands();
    l.Do("wait 0.1");
    EXPECT_NE(l.FieldFrame().Commands(), falling) << "the fall goes on on screen";
}

// Writes frames of the run for web/tools/art-sheet.html:
//   MR_FIELD_FRAME_DIR=/tmp/frames mergeroll_tests --gtest_also_run_disabled_tests
//       --gtest_filter=FieldViewTest.DISABLED_WriteFrames
void WriteFrame(const std::string& dir, int index, const gfx::Canvas& c) {
    std::ofstream out(dir + "/sheet" + std::to_string(index) + ".js");
    out << "window.SHEETS = window.SHEETS || []; window.SHEETS[" << index << "] = {cmd: [";
    for (size_t i = 0; i < c.Commands().size(); ++i) out << (i ? "," : "") << c.Commands()[i];
    out << "], text: \"";
    for (unsigned char ch : c.Texts()) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02x", ch);
        out << buf;
    }
    out << "\"};\n";
}

TEST(FieldViewTest, DISABLED_WriteFrames) {
    const char* dir = std::getenv("MR_FIELD_FRAME_DIR");
    ASSERT_NE(dir, nullptr) << "set MR_FIELD_FRAME_DIR";
    int index = 0;
    auto shot = [&](Look& l) {
        gfx::Canvas c;
        c.BeginFrame();
        l.Ctx().ui->DrawAll(c);
        WriteFrame(dir, index++, c);
    };
    // One frame per theme (Snow, Christmas, Halloween, DuChang, Jungle, Japan), a hopper, then deaths.
    for (const char* id : {"007", "013", "019", "025", "031", "001", "006"}) {
        Look l(id, 30);
        l.Do("tap ButtonPlayGameLevel");
        l.Play(6);
        shot(l);
    }
    for (TrapType type : {TrapType::DEFAULT_TRAP, TrapType::WATER_TRAP, TrapType::FIRE_TRAP,
                          TrapType::TRNADO_TRAP, TrapType::CASHBOX_TRAP, TrapType::TNTGROUND_TRAP}) {
        Look l("001", 30);
        l.Do("tap ButtonPlayGameLevel");
        l.Play(2);
        PlayerController& p = l.Player();
        const Vec3 cell = p.StepTarget() + p.NextMove();
        auto& ground = *As<GroundManager>(l.Ctx().gameManager->Screens().ground);
        ground.PutOnTile(TileThing::Trap, static_cast<int>(cell.x), static_cast<int>(cell.z), type);
        for (int i = 0; i < 120 && !p.isDie; ++i) l.Do("wait 0.0166667");
        l.Do("wait 0.25");
        shot(l);
    }
}

}  // namespace
}  // namespace mr

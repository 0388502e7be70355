// The display-driven loop the browser runs, here on the headless backend: pacing, presenting, and
// the backend's input and visibility reaching the game.
#include "app/FrameLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

namespace fs = std::filesystem;

// The loop is built on both the device and the app, so it is declared last: members are destroyed
// in reverse order, and TearDown keeps to that order by hand.
struct FrameLoopTest : ::testing::Test {
    fs::path saveFile;
    HeadlessPlatform device;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<FrameLoop> loop;

    void SetUp() override {
        // Each test gets a file named after itself, so tests running side by side in separate
        // processes do not write over one another's save. A leftover of an aborted run is removed
        // first.
        saveFile = fs::temp_directory_path() /
                   ("mr-loop-" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
        fs::remove(saveFile);
        // A player past the tutorials: their hands would hold the board's buttons back.
        std::ofstream(saveFile)
            << R"({"TutorialMergeStep": "3", "TutorialGameStep": "4", )"
            << R"("TutorialEndless": "1", "TutorialBattle": "1", "TutorialSell": "1", "TutorialGiftBox": "1", )"
            << R"("TutorialBoost": "1", "TutorialSkill": "1", "TutorialTicket": "1"})";
        // The temporary stream above is closed at the end of its statement, so the whole text is
        // on disk before OpenPrefs is called.
        device.prefsPath = saveFile.string();
        GameApp::Options opts;
        opts.prefs = device.OpenPrefs();
        opts.platform = device.Services();
        opts.seed = 3;
        opts.draw = true;
        app = std::make_unique<GameApp>(std::move(opts));
        loop = std::make_unique<FrameLoop>(device, *app);
    }
    void TearDown() override {
        // The loop goes before the app it refers to, and the file goes last, once the app can no
        // longer write it.
        loop.reset();
        app.reset();
        fs::remove(saveFile);
    }

    // Refreshes a display of `hz` for `seconds`; returns the game frames that ran.
    int RunDisplay(double seconds, double hz = 120) {
        int ran = 0;
        // Adding 0.5 rounds to the nearest count. The product for 0.05 s at 120 Hz may land a hair
        // under 6, and a bare cast would then give 5.
        const int refreshes = static_cast<int>(seconds * hz + 0.5);
        for (int i = 0; i < refreshes; ++i) {
            // The clock moves before the refresh, so each refresh sees a new time. Refresh's
            // result counts as one when a game frame ran and as zero when the refresh was skipped.
            device.monotonicSeconds += 1 / hz;
            ran += loop->Refresh();
        }
        return ran;
    }
    int UnitsOnBoard() {
        int n = 0;
        // The dump is kept in a local because the loop below walks a part of it, which has to
        // outlive the whole loop.
        const auto dump = app->Dump();
        for (const auto& p : dump["places"]) n += p.is_object() && p.contains("unit");
        return n;
    }
};

TEST_F(FrameLoopTest, EachGameFrameTheTargetRateAllowsIsRunAndPresented) {
    const int64_t before = app->GetEngine().Time().frameCount;
    const int ran = RunDisplay(2.0, 120);
    // 240 refreshes are offered in the two seconds and every second one should run, which makes
    // 120. The tolerance of one covers the edges.
    EXPECT_NEAR(ran, 120, 1) << "a 120 Hz display gives the game its 60 frames a second";
    EXPECT_EQ(app->GetEngine().Time().frameCount - before, ran);
    EXPECT_EQ(device.framesPresented, ran);
    EXPECT_GT(device.lastFrameCommands, 100) << "the presented frame is the game's drawing";
    EXPECT_NEAR(app->GetEngine().Time().realTime, 2.0, 0.02) << "game frames cover the real time";
}

TEST_F(FrameLoopTest, APressHandedBackWithAFrameReachesTheGameInTheNext) {
    RunDisplay(0.5);
    const int units = UnitsOnBoard();
    const auto target = app->Context().ui->TapTarget("BuyPlaneClick");
    ASSERT_TRUE(target);
    const ui::Vec2 at = target->Center();
    // The press and the release are 0.05 s apart, which is 6 refreshes or about 3 game frames, so
    // the game sees them in different frames.
    device.QueuePointer({PointerEvent::Type::Down, at.x, at.y});
    RunDisplay(0.05);
    device.QueuePointer({PointerEvent::Type::Up, at.x, at.y});
    RunDisplay(0.5);
    EXPECT_EQ(loop->PointerEvents(), 2);
    EXPECT_EQ(loop->LastPointer().type, PointerEvent::Type::Up);
    EXPECT_EQ(UnitsOnBoard(), units + 1) << "the tap bought a unit";
}

TEST_F(FrameLoopTest, KeysReachTheScenesKeyHandlerInOrder) {
    std::vector<std::string> seen;
    // The handler holds the local list by reference, so no key may be delivered after this test
    // body returns.
    app->Context().scene.onKey = [&seen](const KeyEvent& k) {
        seen.push_back((k.type == KeyEvent::Type::Down ? "down " : "up ") + k.key);
    };
    device.QueueKey({KeyEvent::Type::Down, "Escape"});
    device.QueueKey({KeyEvent::Type::Up, "Escape"});
    RunDisplay(0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"down Escape", "up Escape"}));
    EXPECT_EQ(loop->KeyEvents(), 2);
}

TEST_F(FrameLoopTest, LeavingTheForegroundSavesAndTheTimeAwayIsNoFrame) {
    RunDisplay(0.5);
    app->Prefs().SetString("mergeroll.test.marker", "kept");
    device.SetForeground(false);
    EXPECT_FALSE(app->Foreground());
    // The file is read directly, because asking Prefs would find the marker even if it had never
    // left memory.
    std::ifstream in(saveFile);
    std::stringstream saved;
    saved << in.rdbuf();
    EXPECT_NE(saved.str().find("kept"), std::string::npos) << "written when the app left";

    // An hour hidden: no frames run, and the first one back is an ordinary frame (the hour is the
    // game's offline time, not one long step).
    device.monotonicSeconds += 3600;
    device.SetForeground(true);
    EXPECT_TRUE(app->Foreground());
    const double realBefore = app->GetEngine().Time().realTime;
    // A single refresh has to run a frame here, and the check below wants it to last 1/60 s rather
    // than 3600 s.
    ASSERT_TRUE(loop->Refresh());
    EXPECT_NEAR(app->GetEngine().Time().realTime - realBefore, 1.0 / 60, 1e-6);
}

TEST_F(FrameLoopTest, NoInputReachesAGameWhoseLoopIsGone) {
    // With the loop destroyed, a press, a change of visibility and a presented frame are each
    // tried as a way for the device to call back into it.
    loop.reset();
    device.QueuePointer({PointerEvent::Type::Down, 10, 10});
    device.SetForeground(false);
    device.Present(app->Canvas());
    EXPECT_TRUE(app->Foreground()) << "the backend has nowhere to send it";
}

}  // namespace
}  // namespace mr

// The share picture: the camera keeps the frame's draw list, the game manager's CaptureScreen
// offers it as "Share.png" after its delay, and the device's late answers reach the game inside a
// frame, or nowhere once the scene is gone.
#include "services/CaptureCam.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>

#include "data/TestContext.h"
#include "game/GameManager.h"
#include "support/GameSession.h"

namespace mr {
namespace {

// Follows the share picture along its path: the camera copies a frame's draw list, a delayed write
// offers it to the device as a PNG, and the device's answer comes back together with the picture.
// The session tests play the whole game through scripted taps and waits, and those that share a
// picture gather the answer in a Shared record. That record is captured by reference, so it must
// live until the callback has run or been dropped. The last test drives the camera alone, against
// a device whose answers it releases by hand.
bool Has(const std::vector<std::string>& texts, const std::string& t) {
    return std::find(texts.begin(), texts.end(), t) != texts.end();
}

// An empty `outcome` means that no answer came, which no outcome value could express, and `calls`
// shows whether an answer came more than once.
struct Shared {
    int calls = 0;
    std::optional<ShareOutcome> outcome;
    int commands = 0;
    std::vector<std::string> texts;
};

// The game with the ranks screen up, as the player sees it when they tap its share button.
struct ShareSession : testing::GameSession {
    explicit ShareSession(testing::SessionOptions o = {}) : GameSession(std::move(o)) {
        Do("tap ButtonLeaderboard");
        Do("wait 0.5");
    }
    CaptureCam& Cam() { return Ctx().Camera(); }
    // The picture arrives as a reference, so its command count and texts are copied inside the
    // call instead of keeping the reference.
    std::function<void(ShareOutcome, const gfx::Canvas&)> Record(Shared& into) {
        return [&into](ShareOutcome o, const gfx::Canvas& picture) {
            ++into.calls;
            into.outcome = o;
            into.commands = picture.CommandCount();
            into.texts = picture.DrawnTexts();
        };
    }
};

TEST(CaptureCamTest, ACaptureKeepsTheDrawListOfTheFrameOnScreen) {
    ShareSession s;
    CaptureCam& cam = s.Cam();
    EXPECT_FALSE(cam.HasCapture());
    cam.Capture();
    ASSERT_TRUE(cam.HasCapture());
    EXPECT_EQ(cam.captureWidth, 720);
    EXPECT_EQ(cam.captureHeight, 1280);
    const auto texts = cam.Picture().DrawnTexts();
    EXPECT_TRUE(Has(texts, "Ranks") && Has(texts, "Level reached") && Has(texts, "Share")) << texts.size();
    EXPECT_TRUE(Has(texts, "Level 1")) << "the board's own texts behind the screen are in it too";
    EXPECT_EQ(cam.Picture().CountOf(gfx::Op::Clear), 1) << "one frame, cleared once";
}

// The device draws each capture on its own, so each must hold every picture it shows, however
// often the screen was drawn and captured before (the screen's own list shows kept pictures).
TEST(CaptureCamTest, EveryCaptureStandsOnItsOwn) {
    // Drawing is switched on so that the screen's own list uses kept pictures. The check after the
    // loop confirms it did; without that, the loop could pass with nothing to find.
    ShareSession s({.draw = true});
    CaptureCam& cam = s.Cam();
    for (int capture = 0; capture < 3; ++capture) {
        s.Do("wait 0.2");
        cam.Capture();
        std::set<int> recorded;
        int shown = 0, missing = 0;
        const auto& f = cam.Picture().Commands();
        // The list is flat: each operation code is followed by its arguments, so the index moves
        // by one plus their count. An operation with one argument, for instance, takes two places.
        for (size_t i = 0; i < f.size();) {
            const auto op = static_cast<gfx::Op>(static_cast<int>(f[i]));
            // For the two picture operations the first argument is the picture's id. Operations
            // without arguments get 0, which avoids reading beyond the end of the list.
            const int id = gfx::OpArgCount(op) > 0 ? static_cast<int>(f[i + 1]) : 0;
            if (op == gfx::Op::PictureBegin) recorded.insert(id);
            // A draw counts as missing when its picture was not begun earlier in the same list, so
            // the order matters and not just the presence.
            if (op == gfx::Op::PictureDraw) missing += recorded.count(id) == 0, ++shown;
            // A negative argument count is treated as none, so the walk still moves on by at least
            // one place.
            i += 1 + static_cast<size_t>(std::max(0, gfx::OpArgCount(op)));
        }
        EXPECT_EQ(missing, 0) << "capture " << capture << " shows " << shown << " pictures";
        const auto texts = cam.Picture().DrawnTexts();
        EXPECT_TRUE(Has(texts, "Ranks") && Has(texts, "Share")) << "capture " << capture;
    }
    EXPECT_GT(s.app->Canvas().CountOf(gfx::Op::PictureDraw), 0) << "the screen itself shows kept pictures";
}

TEST(CaptureCamTest, CaptureScreenOffersSharePngAfterItsDelay) {
    ShareSession s;
    Shared shared;
    s.Ctx().Game().CaptureScreen(s.Record(shared));
    // Read before any frame runs: CaptureScreen takes the picture within the call and delays only
    // the write.
    const std::vector<std::string> picture = s.Cam().Picture().DrawnTexts();
    s.Do("wait 1.1");
    EXPECT_EQ(s.device.share.offers, 0) << "not before " << GameManager::SHARE_WRITE_DELAY << " s";
    // The offer has to fall between 1.1 s and 1.3 s after the tap, so the two waits bracket the
    // delay.
    s.Do("wait 0.2");
    ASSERT_EQ(s.device.share.offers, 1);
    const auto& offered = *s.device.share.last;
    EXPECT_EQ(offered.fileName, "Share.png");
    EXPECT_EQ(offered.title, "Merge Roll");
    EXPECT_EQ(offered.texts, picture) << "the picture is the frame captured at the tap";
    EXPECT_EQ(shared.calls, 1);
    EXPECT_EQ(shared.outcome, ShareOutcome::Downloaded);
    EXPECT_EQ(shared.texts, picture);
    EXPECT_TRUE(s.app->Log().Contains("CaptureCam.WriteCapture:Share.png path:headless/Share.png"));
}

TEST(CaptureCamTest, OnlyThePictureOfferedLastIsKept) {
    ShareSession s;
    Shared first, second;
    s.Ctx().Game().CaptureScreen(s.Record(first));
    s.Do("wait 1.3");
    // Changing the tab gives the second capture different texts, and the changed device outcome
    // gives it a different answer, so the two shares cannot be mistaken for each other.
    s.Do("tap ButtonTabAchievements");
    s.device.share.outcome = ShareOutcome::Shared;
    s.Ctx().Game().CaptureScreen(s.Record(second));
    s.Do("wait 1.3");
    ASSERT_EQ(s.device.share.offers, 2);
    EXPECT_TRUE(Has(s.device.share.last->texts, "Win 10 levels")) << "the second picture holds the medals";
    EXPECT_FALSE(Has(s.device.share.last->texts, "Level reached"));
    EXPECT_EQ(first.outcome, ShareOutcome::Downloaded);
    EXPECT_EQ(second.outcome, ShareOutcome::Shared);
}

TEST(CaptureCamTest, ADeviceThatCannotOfferPicturesSaysSo) {
    // The share service is absent for the whole session, yet the callback still runs once, so a
    // caller waiting for an answer is not left hanging.
    ShareSession s({.platform = [](PlatformServices& p) { p.share = nullptr; }});
    Shared shared;
    s.Ctx().Game().CaptureScreen(s.Record(shared));
    s.Do("wait 1.3");
    EXPECT_EQ(shared.calls, 1);
    EXPECT_EQ(shared.outcome, ShareOutcome::Unsupported);
    EXPECT_GT(shared.commands, 0) << "the picture itself was still taken";
}

TEST(CaptureCamTest, AReloadBeforeTheWriteDropsIt) {
    ShareSession s;
    Shared shared;
    s.Ctx().Game().CaptureScreen(s.Record(shared));
    // Half a second is well short of the write delay, so the write is still pending when the scene
    // goes. The 2 s afterwards are longer than the delay and would reveal a write that survived.
    s.Do("wait 0.5");
    s.Do("reload");
    s.Do("wait 2");
    EXPECT_EQ(s.device.share.offers, 0);
    EXPECT_EQ(shared.calls, 0);
}

// A device that answers when the test says so, as a browser answers from outside the frame.
class LateShare : public PictureShare {
  public:
    void SharePng(const gfx::Canvas&, const std::string&, const std::string&,
                  std::function<void(ShareOutcome)> done) override {
        // The answer is stored and not given, so the test decides when it arrives and whether the
        // camera still exists by then.
        waiting.push_back(std::move(done));
    }
    std::string Where(const std::string& f) const override { return f; }
    std::vector<std::function<void(ShareOutcome)>> waiting;
};

TEST(CaptureCamTest, ALateAnswerReachesTheGameInTheNextFrameOrNowhere) {
    testing::TestContext t;
    LateShare share;
    t.services.share = &share;
    auto* cam = t.engine.Root().Add<CaptureCam>(*t.ctx);
    int calls = 0;
    // With nothing captured, this callback is dropped and not called with an error; the count
    // below is still 0 before the first real answer.
    cam->WriteCapture("Share.png", [&](ShareOutcome, const gfx::Canvas&) { ++calls; });
    EXPECT_TRUE(share.waiting.empty()) << "nothing captured, nothing written";
    EXPECT_TRUE(t.log.Contains("CaptureCam.WriteCapture: nothing captured yet"));

    cam->Capture();
    cam->WriteCapture("Share.png", [&](ShareOutcome o, const gfx::Canvas&) {
        ++calls;
        EXPECT_EQ(o, ShareOutcome::Cancelled);
    });
    ASSERT_EQ(share.waiting.size(), 1u);
    t.Run(0.1);
    EXPECT_EQ(calls, 0) << "still waiting for the device";
    share.waiting[0](ShareOutcome::Cancelled);
    EXPECT_EQ(calls, 0) << "handed on inside a frame, not from the device's call";
    t.Run(1.0 / 60);
    EXPECT_EQ(calls, 1);

    // Writes the same capture a second time; a write does not use it up.
    cam->WriteCapture("Share.png", [&](ShareOutcome, const gfx::Canvas&) { ++calls; });
    t.engine.ClearScene();
    // `cam` is dangling by now, so the stored answer must find out for itself that the camera is
    // gone before touching it.
    share.waiting[1](ShareOutcome::Shared);
    EXPECT_EQ(calls, 1) << "the camera is gone: the answer finds nothing";
}

}  // namespace
}  // namespace mr

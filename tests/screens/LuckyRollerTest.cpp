// The lucky roller: the weighted draw, the wheel's motion to rest on the drawn sector, and the
// screen played through the headless driver with its prices, refusals and payouts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "ProgressionSession.h"
#include "data/MergeDataManager.h"
#include "data/TestContext.h"
#include "engine/Random.h"
#include "game/SoundManager.h"
#include "gfx/Canvas.h"
#include "merge/MergeManager.h"
#include "screens/LuckyRollerPanel.h"
#include "screens/TheLuckyRoller.h"
#include "screens/WheelPrizeCard.h"
#include "ui/Label.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

using testing::ProgressionSession;

// How far `a` lies counterclockwise past `b`, 0 to 360 degrees.
float Past(float a, float b) {
    // fmod keeps the sign of its first argument, so a negative remainder is lifted by one turn: a
    // = 10 and b = 350 give -340, then 20.
    float d = std::fmod(a - b, 360.0f);
    return d < 0 ? d + 360 : d;
}

TEST(TheLuckyRollerTest, TheDrawFallsInTheSectorsByTheirWeights) {
    testing::TestContext t;
    TheLuckyRoller& wheel = *t.engine.Root().Add<TheLuckyRoller>(t.Ctx());
    // The edges of the running sums of the weights 120, 400, 130, 10, 180, 160.
    const std::pair<int, int> edges[] = {{0, 0},   {119, 0}, {120, 1}, {519, 1}, {520, 2}, {649, 2},
                                         {650, 3}, {659, 3}, {660, 4}, {839, 4}, {840, 5}, {999, 5}};
    // A sector owns the numbers from the previous running sum up to, but not including, its own:
    // 119 is still sector 0 and 120 is already sector 1. The last sum is 1000, so 999 is the
    // highest number tested.
    for (auto [r, sector] : edges) EXPECT_EQ(wheel.SectorOf(r), sector) << r;

    Random random(2024);
    std::array<int, TheLuckyRoller::SECTOR_COUNT> counts{};
    constexpr int SPINS = 10000;
    // The fixed seed makes the counts repeatable. At 10000 spins the 40 percent sector has a
    // standard deviation of about half a point, so the tolerance of one point below is tight;
    // changing the seed or the number of draws may need a new look at it.
    for (int i = 0; i < SPINS; ++i) ++counts[static_cast<size_t>(wheel.DrawSector(random))];
    const double expected[] = {12, 40, 13, 1, 18, 16};
    for (size_t i = 0; i < counts.size(); ++i)
        EXPECT_NEAR(100.0 * counts[i] / SPINS, expected[i], 1.0) << "sector " << i;
}

TEST(TheLuckyRollerTest, AngleHelpersMeasureCounterclockwiseFromTheTarget) {
    using W = TheLuckyRoller;
    const Vec3 up = W::calculateDir(0);
    EXPECT_NEAR(up.x, 0, 1e-6);
    EXPECT_NEAR(up.y, 1, 1e-6);
    const Vec3 left = W::calculateDir(90);
    EXPECT_NEAR(left.x, -1, 1e-6) << "larger angles turn counterclockwise";
    // The angle runs counterclockwise from the first argument to the second, so swapping them
    // turns 90 into 270. The last case crosses zero: from 300 to 10 is 10 - 300 + 360 = 70.
    EXPECT_NEAR(W::calAngle(up, left), 90, 1e-3);
    EXPECT_NEAR(W::calAngle(left, up), 270, 1e-3);
    EXPECT_NEAR(W::calAngle(W::calculateDir(300), W::calculateDir(10)), 70, 1e-3);
}

// A wheel alone on a bare scene, spun with all the weight on one sector.
struct WheelFixture : ::testing::Test {
    // The order of these members matters. They are built from top to bottom and each uses those
    // above it: the wheel needs the root, and the callback writes into results. The context is
    // destroyed last.
    testing::TestContext t;
    ui::UiRoot* root = t.engine.Root().Add<ui::UiRoot>(t.Ctx());
    SoundManager* sound = t.engine.Root().Add<SoundManager>(t.Ctx());
    TheLuckyRoller* wheel = root->Add<TheLuckyRoller>(t.Ctx());
    std::vector<std::pair<int, bool>> results;
    Connection c = wheel->resultCallback.Connect([this](int r, bool ads) { results.push_back({r, ads}); });

    // Spins to rest; the seconds it took.
    double SpinTo(int sector) {
        // The real weights add up to 1000, so putting 1000 on one sector keeps the total and
        // leaves the others no range at all. For sector 2 the running sums are 0, 0, 1000, and
        // every number from 0 to 999 falls there.
        wheel->rewardAngleRadio = {0, 0, 0, 0, 0, 0};
        wheel->rewardAngleRadio[static_cast<size_t>(sector)] = 1000;
        const double start = t.engine.Time().gameTime;
        wheel->StartMove(true);
        // The cap is 1800 frames, or 30 seconds of game time. A wheel that never came to rest
        // would leave the loop still rolling and fail the caller's check instead of hanging the
        // test.
        for (int frame = 0; frame < 60 * 30 && wheel->IsRolling(); ++frame) t.engine.Tick(1.0 / 60);
        return t.engine.Time().gameTime - start;
    }
};

TEST_F(WheelFixture, TheWheelNeverStopsBeforeThreeSecondsAndRestsWithinTwoDegreesPastTheDrawnSector) {
    int spins = 0;
    // Each spin starts where the last one rested, so the rounds reach every sector from different
    // starting angles. The first round starts sector 0 from the wheel's initial rotation, later
    // rounds from near sector 5.
    for (int round = 0; round < 4; ++round) {
        for (int sector = 0; sector < TheLuckyRoller::SECTOR_COUNT; ++sector) {
            const float from = wheel->Rotation();
            const double seconds = SpinTo(sector);
            ++spins;
            ASSERT_FALSE(wheel->IsRolling()) << "sector " << sector << " from " << from;
            EXPECT_GE(seconds, 3.0) << "sector " << sector << " from " << from;
            EXPECT_LT(seconds, 12.0) << "sector " << sector << " from " << from;
            EXPECT_EQ(wheel->randIndex, sector);
            EXPECT_GE(wheel->getAngle(), 0);
            EXPECT_LE(wheel->getAngle(), TheLuckyRoller::STOP_WINDOW)
                << "sector " << sector << " from " << from;
            // Six sectors lie 60 degrees apart, so sector 4 has to rest between 240 and 240 plus
            // the window. A wheel stopping just short of its sector would measure nearly 360 here
            // and fail. The small extra allows for float rounding.
            EXPECT_LE(Past(wheel->Rotation(), 60.0f * sector), TheLuckyRoller::STOP_WINDOW + 1e-3f)
                << "the painted sector is under the pointer";
            EXPECT_EQ(wheel->moveState, 0);
            EXPECT_EQ(wheel->speed, 0);
        }
    }
    ASSERT_EQ(static_cast<int>(results.size()), spins) << "one result per spin";
    // Index 3 is the fourth spin of the first round, the one forced to sector 3. SpinTo passes
    // true to StartMove, and the callback hands that flag back with the sector.
    EXPECT_EQ(results[3], (std::pair<int, bool>{3, true})) << "the flag given to the spin comes back";
    EXPECT_EQ(t.device.audio.CountOf("gachaOK"), spins);
    EXPECT_EQ(t.device.audio.CountOf("gachaWheel"), spins);
}

TEST_F(WheelFixture, TheWheelSpeedsUpByADegreeAFrameToTenAndASecondStartDoesNothing) {
    wheel->StartMove(false);
    // The speed equals the frame number until it reaches the cap: 3 on frame 3, 10 on frame 10 and
    // still 10 on frame 12.
    for (int f = 1; f <= 12; ++f) {
        t.engine.Tick(1.0 / 60);
        EXPECT_FLOAT_EQ(wheel->speed, std::min(f, 10)) << "frame " << f;
        EXPECT_EQ(wheel->moveState, 1);
    }
    // The draw and the timer are noted before the second start, which also passes the opposite
    // flag. A start that was not ignored could show in any of the three values.
    const int drawn = wheel->randIndex;
    const float timer = wheel->rotateTimer;
    wheel->StartMove(true);
    EXPECT_EQ(wheel->randIndex, drawn);
    EXPECT_FALSE(wheel->isRollByAds);
    EXPECT_FLOAT_EQ(wheel->rotateTimer, timer);
    EXPECT_EQ(t.device.audio.CountOf("gachaWheel"), 0) << "its sound comes half a second in";
    // The 12 frames above make 0.2 seconds. With these 20 the total is 32 frames, about 0.53
    // seconds, just past the moment the sound is due.
    for (int f = 0; f < 20; ++f) t.engine.Tick(1.0 / 60);
    EXPECT_EQ(t.device.audio.CountOf("gachaWheel"), 1);
}

// ---------------------------------------------------------------- the screen

struct RollerScreen : ProgressionSession {
    // The gem balance is written into the stored values before launch, so the game starts with it.
    // The tap then opens the roller from the board, and each scenario begins on that screen.
    explicit RollerScreen(int gems, std::string language = "en")
        : ProgressionSession({{MergeDataManager::KEY_PLAYER_GEM, std::to_string(gems)}}, 5,
                             std::move(language)) {
        Do("tap ButtonGacha");
    }
    TheLuckyRoller& Wheel() { return *Roller().luckyRoller; }
    int Gems() { return Ctx().mergeData.PlayerGem(); }
    int64_t Coins() { return Ctx().mergeData.PlayerCoin(); }
    // Use this before the tap that starts a spin, since the sector is drawn from these weights. It
    // changes this wheel only; a new session has the normal weights again.
    void Force(int sector) {
        Wheel().rewardAngleRadio = {0, 0, 0, 0, 0, 0};
        Wheel().rewardAngleRadio[static_cast<size_t>(sector)] = 1000;
    }
    void UntilStill() {
        // Waits at most 20 seconds, while a spin takes less than 12. It returns silently if the
        // wheel is still rolling, so callers have to check the prize or the payout afterwards.
        for (int i = 0; i < 40 && Wheel().IsRolling(); ++i) Do("wait 0.5");
    }
};

TEST(LuckyRollerPanelTest, ASpinWithExactlyThirtyGemsIsTakenAndLeavesNone) {
    RollerScreen s(30);
    EXPECT_TRUE(s.DialogOpen("LuckyRollerPanel"));
    EXPECT_EQ(s.Roller().Shown().gemLabel.text, "30");
    s.Force(2);
    s.Do("tap ButtonGachaByGem");
    // Read right after the tap, while the wheel still rolls: the price is taken at the start of
    // the spin, not when the prize is paid.
    EXPECT_EQ(s.Gems(), 0);
    EXPECT_EQ(s.Roller().Shown().gemLabel.text, "0") << "the screen's balance follows";
    EXPECT_EQ(s.Sounds("gachaButton"), 1);
    EXPECT_TRUE(s.Dump()["wheel"]["rolling"]);
    s.UntilStill();
    EXPECT_EQ(s.Dump()["wheel"]["prize"], 2);
}

TEST(LuckyRollerPanelTest, TooFewGemsAreRefused) {
    // One gem below the price of 30, the other side of the limit from the test above.
    RollerScreen s(29);
    s.Do("tap ButtonGachaByGem");
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_EQ(s.Gems(), 29);
    EXPECT_FALSE(s.Wheel().IsRolling());
}

TEST(LuckyRollerPanelTest, WhileTheWheelRollsNothingStartsAndTheScreenStays) {
    // One spin leaves 70 gems and a video is ready, so either way of paying could cover a second
    // spin. The refusals below can therefore come only from the rolling wheel.
    RollerScreen s(100);
    s.Do("ad success");
    s.Do("tap ButtonGachaByGem");
    ASSERT_TRUE(s.Wheel().IsRolling());
    s.Do("tap ButtonGachaByGem");
    s.Do("tap ButtonGachaByAds");
    s.Do("tap CloseGachaPanel");
    EXPECT_EQ(s.Sounds("buttonWrong"), 3);
    EXPECT_EQ(s.Gems(), 70) << "paid once";
    EXPECT_EQ(s.Events("AdsGacha"), 0) << "no video asked for";
    EXPECT_TRUE(s.DialogOpen("LuckyRollerPanel"));
    s.UntilStill();
    EXPECT_EQ(s.Dump()["wheel"]["payouts"], 1);
    s.Do("tap ButtonCloseWheelPrize");  // the prize's card first
    s.Do("tap CloseGachaPanel");
    EXPECT_TRUE(s.DialogOpen("MergePanel"));
    EXPECT_FALSE(s.DialogOpen("LuckyRollerPanel"));
}

TEST(LuckyRollerPanelTest, AWatchedVideoSpinsForFree) {
    // With no gems to begin with, the 50 found at the end are exactly the prize of sector 4, which
    // shows that the video spin cost nothing.
    RollerScreen s(0);
    s.Force(4);
    s.Do("ad success");
    s.Do("tap ButtonGachaByAds");
    EXPECT_EQ(s.Events("AdsGacha"), 1);
    EXPECT_EQ(s.Dump()["video"]["type"], 12);
    s.FinishBreak();
    s.Do("wait 1");
    EXPECT_TRUE(s.Wheel().IsRolling()) << "the video's reward is the spin";
    EXPECT_FALSE(s.Wheel().isRollByAds) << "both ways of paying spin alike";
    s.UntilStill();
    EXPECT_EQ(s.Gems(), 50);
    EXPECT_EQ(s.Sounds("getBigGem"), 1);
}

TEST(LuckyRollerPanelTest, AFailedOrMissingVideoSpinsNothing) {
    for (const char* outcome : {"fail", "none"}) {
        RollerScreen s(0);
        s.Do(std::string("ad ") + outcome);
        s.Do("tap ButtonGachaByAds");
        // Gives a late reward two seconds to arrive before checking that neither a spin nor a
        // payout came of it.
        s.Do("wait 2");
        EXPECT_FALSE(s.Wheel().IsRolling()) << outcome;
        EXPECT_EQ(s.Dump()["wheel"]["payouts"], 0) << outcome;
    }
}

TEST(LuckyRollerPanelTest, EachSectorPaysItsPrize) {
    // The first board holds one level-1 unit: 4 coins a second.
    struct Case {
        int sector;
        // The balance after the spin, not the prize itself. The session starts with 30 gems and
        // the spin takes them all, so only sector 4 leaves any.
        int gems;
        int64_t coins;
        const char* boost;
        // The timed boosts last 100 seconds and are read up to half a second or so after the wheel
        // stops, so 98 leaves room for the countdown. For freeGifts the 0 checks little; the exact
        // count follows below.
        int boostAtLeast;
        const char* sound;
    } cases[] = {
        {0, 0, 0, "autoMerge", 98, nullptr}, {1, 0, 0, "freeGifts", 0, nullptr},
        {2, 0, 0, "speedUp", 98, nullptr},   {3, 0, 4 * 72000, nullptr, 0, "getBigCoin"},
        {4, 50, 0, nullptr, 0, "getBigGem"}, {5, 0, 4 * 7200, nullptr, 0, "getBigCoin"},
    };
    for (const Case& c : cases) {
        RollerScreen s(30);
        // The coin prizes are multiples of this income, 4 * 72000 = 288000 and 4 * 7200 = 28800,
        // so the table holds only while the board earns 4 a second.
        ASSERT_EQ(s.Dump()["income"], 4);
        // Coins the wheel adds, apart from the unit's income ticks (20 coins every 5 seconds).
        int64_t prizeCoins = 0;
        Connection paid = s.Ctx().Merge().Balances().onCoinChanged.Connect([&](int64_t add) {
            // Ticks are told apart by their amount alone. No prize here equals 20, but a change to
            // the starting income or the tick length would let ticks count as prize money.
            if (add != 20) prizeCoins += add;
        });
        s.Force(c.sector);
        s.Do("tap ButtonGachaByGem");
        s.UntilStill();
        const auto d = s.Dump();
        EXPECT_EQ(d["wheel"]["prize"], c.sector);
        EXPECT_EQ(s.Gems(), c.gems) << "sector " << c.sector;
        EXPECT_EQ(prizeCoins, c.coins) << "sector " << c.sector;
        if (c.boost) {
            EXPECT_GE(d["boosts"][c.boost].get<int>(), c.boostAtLeast) << "sector " << c.sector;
        }
        if (c.sound) {
            EXPECT_EQ(s.Sounds(c.sound), 1) << "sector " << c.sector;
        }
        if (c.sector == 1) {
            // Four free boxes: the board's three empty places take one each at once, one is owed.
            int boxes = 0;
            // Each place adds 0 or 1. One that is not an object in the dump is counted as having
            // no box.
            for (const auto& place : d["places"]) boxes += place.is_object() && place.contains("box");
            EXPECT_EQ(boxes, 3) << d["places"].dump();
            EXPECT_EQ(d["boosts"]["freeGifts"], 1);
        }
    }
}

TEST(LuckyRollerPanelTest, TheStoppedWheelShowsACardOfThePrizePaidThatCloses) {
    // The first board's one level-1 unit earns 4 coins a second.
    struct Case {
        int sector;
        bool byVideo;
        const char* language;
        const char* text;
        const char* icon;
    } cases[] = {
        {0, false, "en", "Auto merge for 100 s", "icon_automerge"},
        {1, true, "en", "+4 gift boxes", "box_free"},
        {2, false, "en", "2x income for 100 s", "icon_speedup"},
        {3, true, "en", "+288.00k coins", "coin"},
        {4, false, "en", "+50 gems", "gem"},
        {5, true, "en", "+28.80k coins", "coin"},
        {1, false, "zh", "+4 个礼盒", "box_free"},
    };
    for (const Case& c : cases) {
        RollerScreen s(30, c.language);
        s.Force(c.sector);
        if (c.byVideo) {
            s.Do("ad success");
            s.Do("tap ButtonGachaByAds");
            s.FinishBreak();
            // Half a second is enough for the spin to begin after the video and far less than the
            // three seconds a wheel rolls at least, so the checks below meet it in motion.
            s.Do("wait 0.5");
        } else {
            s.Do("tap ButtonGachaByGem");
        }
        ASSERT_TRUE(s.Wheel().IsRolling()) << c.sector;
        EXPECT_TRUE(s.Dump()["wheel"]["card"].is_null()) << "nothing is told before the wheel stops";
        EXPECT_FALSE(s.DialogOpen("WheelPrizeCard"));
        s.UntilStill();
        const auto d = s.Dump();
        ASSERT_EQ(d["wheel"]["prize"], c.sector);
        EXPECT_EQ(d["wheel"]["card"], c.text) << "sector " << c.sector;
        EXPECT_TRUE(s.DialogOpen("WheelPrizeCard"));
        EXPECT_EQ(s.Roller().Shown().prizeCardIcon, c.icon);
        // Draws the whole interface into a separate canvas and reads back the texts, so the card
        // must really be painted and not merely hold the right string.
        gfx::Canvas canvas;
        canvas.BeginFrame();
        s.Ctx().ui->DrawAll(canvas);
        const auto texts = canvas.DrawnTexts();
        EXPECT_NE(std::find(texts.begin(), texts.end(), c.text), texts.end()) << c.text << " is drawn";

        s.Do("tap ButtonCloseWheelPrize");
        s.Do("wait 0.1");
        EXPECT_FALSE(s.DialogOpen("WheelPrizeCard")) << "sector " << c.sector;
        EXPECT_TRUE(s.Dump()["wheel"]["card"].is_null());
        EXPECT_TRUE(s.DialogOpen("LuckyRollerPanel")) << "back on the wheel";
        s.Do("tap CloseGachaPanel");
        EXPECT_TRUE(s.DialogOpen("MergePanel"));
    }
}

TEST(LuckyRollerPanelTest, WithNoIncomeTheCoinSectorsPayNothing) {
    for (int sector : {3, 5}) {
        RollerScreen s(30);
        // The roller has to be closed to get at the board's unit and opened again for the spin.
        s.Do("tap CloseGachaPanel");
        s.Do("recycle 0");  // the board's only unit: no income left
        ASSERT_EQ(s.Dump()["income"], 0);
        // Noted after the recycling, so coins it may have brought do not count. With no income
        // ticks left, the whole balance can be compared directly.
        const int64_t coins = s.Coins();
        s.Do("tap ButtonGacha");
        s.Force(sector);
        s.Do("tap ButtonGachaByGem");
        s.UntilStill();
        EXPECT_EQ(s.Dump()["wheel"]["prize"], sector);
        EXPECT_EQ(s.Coins(), coins) << "sector " << sector;
    }
}

TEST(LuckyRollerPanelTest, TheWheelsCaptionsAreInThePlayersLanguage) {
    struct Case {
        const char* language;
        const char* face;
        const char* first;
    } cases[] = {{"en", "en", "Auto merge"}, {"zh", "zh", "自动合成"}};
    for (const Case& c : cases) {
        RollerScreen s(0, c.language);
        EXPECT_EQ(s.Roller().currentMaterials, c.face);
        EXPECT_EQ(s.Wheel().captions[0], c.first);
        gfx::Canvas canvas;
        canvas.BeginFrame();
        s.Ctx().ui->DrawAll(canvas);
        const auto texts = canvas.DrawnTexts();
        // Checks all the captions on the drawn frame, whereas the comparison above covers only the
        // first one's wording.
        for (const std::string& caption : s.Wheel().captions)
            EXPECT_NE(std::find(texts.begin(), texts.end(), caption), texts.end()) << caption << " is drawn";
    }
}

}  // namespace
}  // namespace mr

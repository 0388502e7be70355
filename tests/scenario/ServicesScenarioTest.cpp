// The game's services in a whole game driven as a player would: the ranks screen from the board's
// leaderboard button, a new Endless best on it, its tabs and its share button, and the settings'
// reminder switch and support button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/GameManager.h"
#include "screens/LeaderboardPanel.h"
#include "screens/SettingPanel.h"
#include "services/AppToolManager.h"
#include "services/SDKManager.h"
#include "services/SocialGameCenter.h"
#include "support/GameSession.h"
#include "support/SharePictureCheck.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

// The tests drive the session with text commands through Do, then read the result from Dump, from
// a panel's Shown view or from the session's device, which records shares, notification requests
// and opened addresses. The helpers here reach what a tap can't: the live panels, the reminder
// tools and the direct report of a score. State lives in the session, so a test that needs a fresh
// start builds another one.
struct Services : testing::GameSession {
    explicit Services(PrefMap seed = {}) : GameSession({.seedValues = std::move(seed), .warmup = 0.2}) {}
    LeaderboardPanel& Ranks() {
        auto* p = dynamic_cast<LeaderboardPanel*>(Ctx().engine.FindByName("LeaderboardPanel"));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    AppToolManager& Tools() {
        return *dynamic_cast<AppToolManager*>(Ctx().engine.FindByName("AppToolManager"));
    }
    SettingPanel& Settings() { return *As<SettingPanel>(Ctx().Game().Screens().settingPanel); }
    // Shows the panel directly instead of through a button, then lets half a second pass before
    // the test taps or reads anything on it.
    void OpenSettings() {
        Settings().Show();
        Do("wait 0.5");
    }
    // The run end's report of a new best Endless score.
    void ReportEndless(int64_t score) {
        // The board's id comes from the SDK's own settings, so the score lands on the Endless
        // board whatever id is configured.
        SDKManager& sdk = Ctx().Sdk();
        sdk.SendLeaderboard(sdk.Settings().endlessLeaderboardId, score);
    }
    std::string Toast() {
        // The dump holds null when there is no toast, and reading null as a string would throw.
        // Mapping it to an empty string lets the tests compare "no toast" like any other text.
        const auto t = Dump()["toast"];
        return t.is_null() ? "" : t.get<std::string>();
    }
};

TEST(ServicesScenarioTest, TheRanksScreenShowsEachNewEndlessBestAsItIsReported) {
    // The seeded level is what the "Level 6" text below comes from. No Endless score is seeded, so
    // the list has to start empty.
    Services s(PrefMap{{"QIM_GAME_LEVEL", "6"}});
    s.Do("tap ButtonLeaderboard");
    ASSERT_TRUE(s.DialogOpen("LeaderboardPanel"));
    // The view is held as a copy from before the reports, which is why the loop below asks for
    // Shown() again after each one.
    LeaderboardPanel::View v = s.Ranks().Shown();
    EXPECT_TRUE(v.scoresTab);
    EXPECT_TRUE(v.endless.empty());
    EXPECT_EQ(v.level, "Level 6");
    EXPECT_EQ(v.battle, "Bronze III");

    struct Step {
        int64_t report;
        // The list is ordered by score, not by time of report: 100 comes after 321 and goes below
        // it, then 400 comes last and goes on top. A score lower than the best is still listed.
        std::vector<std::string> listed;
    } steps[] = {{321, {"321"}}, {100, {"321", "100"}}, {400, {"400", "321", "100"}}};
    for (const auto& st : steps) {
        // No frames are run between the report and the read, so the open screen has to reflect the
        // score without being reopened.
        s.ReportEndless(st.report);
        EXPECT_EQ(s.Ranks().Shown().endless, st.listed) << "after " << st.report;
    }
    s.Do("tap ButtonCloseLeaderboard");
    EXPECT_FALSE(s.DialogOpen("LeaderboardPanel"));
    EXPECT_TRUE(s.DialogOpen("MergePanel"));
}

TEST(ServicesScenarioTest, AnEndlessRunsBestIsOnTheRanksWhenThePlayerIsBackOnTheBoard) {
    Services s(PrefMap{{"QIM_GAME_LEVEL", "6"}});
    s.Do("tap ButtonPlayEndless");
    // Left alone, the runner rolls on until it falls off the field.
    for (int i = 0; i < 60 && !s.DialogOpen("EndPanel"); ++i) s.Do("wait 0.5");
    // The loop above gives up after 60 waits of 0.5, which is 30 seconds, so a run that doesn't
    // end fails here instead of hanging the test.
    ASSERT_TRUE(s.DialogOpen("EndPanel"));
    // Read while the end card is still up, so that it is the finished run's score that is looked
    // for on the ranks later.
    const int score = s.Dump()["score"];
    ASSERT_GT(score, 0);
    s.Do("tap ButtonReplay");
    s.Do("wait 1");
    ASSERT_TRUE(s.DialogOpen("MergePanel"));
    s.Do("tap ButtonLeaderboard");
    // Comparing the whole list also catches a run that was reported twice or with a different
    // score.
    EXPECT_EQ(s.Ranks().Shown().endless, std::vector<std::string>{std::to_string(score)});
}

TEST(ServicesScenarioTest, TheMedalsTabShowsProgressAndTheFacadeOpensIt) {
    // A best unit of level 4 out of the 10 asked for gives the 40% below. Being on level 11 means
    // ten levels are won, which completes "Win 10 levels".
    Services s(PrefMap{{"QIM_GAME_LEVEL", "11"}, {"QIM_UNLOCK_PLANE_LEVEL", "4"}});
    s.Do("tap ButtonLeaderboard");
    s.Do("tap ButtonTabAchievements");
    LeaderboardPanel::View v = s.Ranks().Shown();
    EXPECT_FALSE(v.scoresTab);
    // A row is expected for each entry of the achievement list. A mismatch stops the test before
    // the rows are read by position.
    ASSERT_EQ(v.achievements.size(), SocialGameCenter::Achievements().size());
    EXPECT_EQ(v.achievements[0].title, "Make a level 10 unit");
    EXPECT_EQ(v.achievements[0].progress, "40%");
    EXPECT_FALSE(v.achievements[0].done);
    EXPECT_EQ(v.achievements[3].title, "Win 10 levels");
    EXPECT_EQ(v.achievements[3].progress, "Done!");
    EXPECT_TRUE(v.achievements[3].done);
    EXPECT_EQ(v.achievements[7].title, "Reach Gold IV in Battle");
    // Going back to the scores first matters: otherwise the last check could pass just because the
    // medals tab had been left selected.
    s.Do("tap ButtonTabScores");
    EXPECT_TRUE(s.Ranks().Shown().scoresTab);
    s.Do("tap ButtonCloseLeaderboard");

    auto* social = dynamic_cast<SocialGameCenter*>(s.Ctx().engine.FindByName("SocialGameCenter"));
    ASSERT_NE(social, nullptr);
    social->ShowAchievements();
    s.Do("wait 0.1");
    EXPECT_TRUE(s.DialogOpen("LeaderboardPanel"));
    EXPECT_FALSE(s.Ranks().Shown().scoresTab) << "opened on the medals";
}

TEST(ServicesScenarioTest, TheShareButtonOffersAPictureOfTheBestsOnceAtATime) {
    Services s;
    s.Do("tap ButtonLeaderboard");
    s.Do("wait 0.5");
    s.Do("tap ButtonShare");
    s.Do("tap ButtonShare");  // a second tap while the first is on its way
    // Long enough for the first share to finish, so the count below would include a second offer
    // if the second tap had started one.
    s.Do("wait 1.5");
    EXPECT_EQ(s.device.share.offers, 1);
    ASSERT_TRUE(s.device.share.last);
    EXPECT_EQ(s.device.share.last->fileName, "Share.png");
    // A picture made for sharing the bests, not the ranks screen with its buttons.
    const auto& texts = s.device.share.last->texts;
    for (const char* shown : {"Merge Roll", "My best runs", "Level reached: 1", "Rank: Bronze III"})
        EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
    EXPECT_EQ(std::find(texts.begin(), texts.end(), "Endless best scores"), texts.end()) << "not the screen";
    // The texts are gathered from the live screen, so a button added later is covered too. The
    // check for an empty list keeps the loop from passing without comparing anything.
    const auto buttons = testing::ButtonTexts(s.Ranks());
    ASSERT_FALSE(buttons.empty());
    for (const std::string& button : buttons)
        EXPECT_EQ(std::find(texts.begin(), texts.end(), button), texts.end())
            << "the screen's button " << button;
    EXPECT_TRUE(testing::ShowsCharacter(s.Ctx().Camera().Picture(), 1));
    // No outcome was set on the device in this test, so this is its default answer.
    EXPECT_EQ(s.Ranks().lastShare, ShareOutcome::Downloaded);
    s.Do("tap ButtonShare");
    s.Do("wait 1.5");
    EXPECT_EQ(s.device.share.offers, 2) << "free again once the first ended";
}

TEST(ServicesScenarioTest, AToastSaysHowTheSharedPictureWent) {
    struct Case {
        ShareOutcome outcome;
        const char* toast;  // empty: none
    } cases[] = {{ShareOutcome::Shared, "LABEL_Toast_Shared"},
                 {ShareOutcome::Downloaded, "LABEL_Toast_Share_Saved"},
                 {ShareOutcome::Cancelled, ""},
                 {ShareOutcome::Failed, "LABEL_Toast_Share_Failed"}};
    for (const Case& c : cases) {
        // A new session for each outcome keeps one case's toast and last share from reaching the
        // next.
        Services s;
        s.device.share.outcome = c.outcome;
        s.Do("tap ButtonLeaderboard");
        s.Do("wait 0.5");
        s.Do("tap ButtonShare");
        EXPECT_EQ(s.Toast(), "") << "nothing to say before the picture is offered";
        s.Do("wait 1.3");
        // For a cancelled share the toast is empty both before and after, so this line is what
        // proves that the share really ended.
        EXPECT_EQ(s.Ranks().lastShare, c.outcome);
        EXPECT_EQ(s.Toast(), c.toast) << static_cast<int>(c.outcome);
    }
}

TEST(ServicesScenarioTest, TheGamesReminderScheduleIsKeptInTheStore) {
    Services s(PrefMap{{"QIM_UNLOCK_PLANE_LEVEL", "6"}});
    const auto kept = s.Tools().Scheduled();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(kept.back().title, "Merge Roll");
    EXPECT_EQ(kept.back().group, "Merge Roll-note-group");
    // 2880 minutes are 172,800,000 ms. The clock may have moved a little since the scheduling, so
    // up to a second less is accepted: with 200 ms gone, 172,799,800 remains and passes.
    const int64_t away = kept.back().dueMs - s.Ctx().NowMs();
    EXPECT_LE(away, 2880LL * 60 * 1000) << "in two days from the first frame";
    EXPECT_GT(away, 2880LL * 60 * 1000 - 1000);
    EXPECT_EQ(s.device.notifications.requests, 0) << "scheduling asks nothing";
}

TEST(ServicesScenarioTest, TheReminderSwitchIsTheOnePlaceThatAsks) {
    // "before" is the permission the device starts with and "answer" is what it replies when
    // asked. In "refused", for example, the player is asked once, says no, and the switch stays
    // off without a toast. When the permission is already denied or unsupported, no request is
    // made and a toast explains why.
    struct Case {
        const char* what;
        NotificationPermission before, answer;
        bool on;
        int requests;
        const char* toast;
    } cases[] = {
        {"granted", NotificationPermission::NotAsked, NotificationPermission::Granted, true, 1, ""},
        {"refused", NotificationPermission::NotAsked, NotificationPermission::Denied, false, 1, ""},
        {"refused before", NotificationPermission::Denied, NotificationPermission::Denied, false, 0,
         "LABEL_Reminders_Blocked"},
        {"no notifications", NotificationPermission::Unsupported, NotificationPermission::Unsupported, false,
         0, "LABEL_Reminders_Unsupported"},
    };
    for (const auto& c : cases) {
        Services s;
        s.device.notifications.permission = c.before;
        s.device.notifications.answer = c.answer;
        s.Do("wait 1");
        EXPECT_EQ(s.device.notifications.requests, 0) << c.what << ": nothing is asked on start";
        s.OpenSettings();
        EXPECT_FALSE(s.Settings().Shown().RemindersIcon.visible) << c.what;
        s.Do("tap ButtonReminders");
        s.Do("wait 0.1");
        EXPECT_EQ(s.device.notifications.requests, c.requests) << c.what;
        EXPECT_EQ(s.Settings().Shown().RemindersIcon.visible, c.on) << c.what;
        // Three stored states are told apart: "1" once reminders are on, "0" when the player was
        // asked and refused, and nothing at all when no question was put.
        EXPECT_EQ(s.Get(AppToolManager::REMINDERS_ON_KEY), c.on ? "1" : (c.requests ? "0" : "")) << c.what;
        EXPECT_EQ(s.Toast(), c.toast) << c.what;
    }
    // On, then off again without a question.
    Services s;
    s.OpenSettings();
    s.Do("tap ButtonReminders");
    s.Do("wait 0.1");
    // Nothing is waited for after this tap: switching off needs no answer from the device, so it
    // shows and is stored at once.
    s.Do("tap ButtonReminders");
    EXPECT_FALSE(s.Settings().Shown().RemindersIcon.visible);
    EXPECT_EQ(s.Get(AppToolManager::REMINDERS_ON_KEY), "0");
    EXPECT_EQ(s.device.notifications.requests, 1);
}

TEST(ServicesScenarioTest, TheSupportButtonIsThereOnlyWithAnAddress) {
    Services s;
    s.OpenSettings();
    // TapProblem gives the reason a button can't be tapped, so an empty text would mean that the
    // button is available.
    EXPECT_NE(s.Ctx().Ui().TapProblem("ButtonSupport"), "") << "the default build names no address";
    s.Do("tap ButtonClose");
    // Set while the panel is closed, so the next opening has to pick the address up.
    s.Tools().options.supportEmail = "help@mergeroll.example";
    s.OpenSettings();
    s.Do("tap ButtonSupport");
    ASSERT_EQ(s.device.openedUrls.size(), 1u);
    // Finding the prefix at position 0 is a starts-with test. The rest of the address is left open
    // because it varies with the ticket.
    EXPECT_EQ(s.device.openedUrls[0].rfind(
                  "mailto:help@mergeroll.example?subject=Merge%20Roll%20Support%20Ticket%3A%20", 0),
              0u)
        << s.device.openedUrls[0];
    EXPECT_EQ(s.Get(AppToolManager::SUPPORT_TICKETS_KEY), s.Tools().TicketId());
}

}  // namespace
}  // namespace mr

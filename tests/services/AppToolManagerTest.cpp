// The device helpers: reminders kept as records in the store and shown through the device's
// notifications only once the player allows them, the support ticket and its e-mail, and the iOS
// version probe.
#include "services/AppToolManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <regex>
#include <string>

#include "data/TestContext.h"
#include "services/SDKManager.h"

namespace mr {
namespace {

using std::chrono::seconds;

// Drives the device helpers through a headless scene: most reminders are registered through the
// SDK manager, read back through the tool manager and made due by moving a fake clock. The clock,
// the preferences and the recording device belong to the test context, so they outlive a cleared
// scene, and that is how a later visit is played. Make must run before `sdk` or `tools` is used,
// and both pointers dangle once the scene is cleared. Other tests cover the permission switch,
// ticket ids, the support mail and the version probe.
struct ToolsTest : ::testing::Test {
    testing::TestContext t;
    SDKManager* sdk = nullptr;
    AppToolManager* tools = nullptr;
    RecordingDeviceNotifications& device = t.device.notifications;

    ToolsTest() { t.loc.LoadLanguage("en", R"({"Game_Name": "Merge Roll"})"); }
    // Adds the SDK manager only while `sdk` is null, so after clearing the scene a caller must
    // null that pointer first. Otherwise the new tool manager would stand beside a pointer to a
    // destroyed node.
    void Make(AppToolManager::Options options = {}) {
        if (!sdk) sdk = t.engine.Root().Add<SDKManager>(*t.ctx);
        tools = t.engine.Root().Add<AppToolManager>(*t.ctx, options);
    }
    // The scene again, as after a run or on the next visit.
    void Reload() {
        // Clearing destroys both nodes but leaves the stored preferences and the device's
        // recordings, so whatever the new tool manager knows has to come from the store.
        t.engine.ClearScene();
        sdk = nullptr;
        Make();
    }
    // The player has turned reminders on and the device allows them.
    void Allow() {
        // Sets the device's answer directly instead of going through ToggleReminders, so no
        // permission request is counted.
        device.permission = NotificationPermission::Granted;
        t.prefs->SetInt(AppToolManager::REMINDERS_ON_KEY, 1);
    }
};

TEST_F(ToolsTest, AReminderSixtySecondsAwayOrLessIsNotScheduled) {
    Make();
    // The limit is strict: 60 s is dropped and 61 s is kept. Zero and negative delays are dropped
    // like any other short one.
    struct Case {
        int seconds;
        bool scheduled;
    } cases[] = {{-5, false}, {0, false}, {59, false}, {60, false}, {61, true}, {3600, true}};
    for (const auto& c : cases) {
        // Clearing at the start of each round keeps the counts to one case. It also leaves the
        // last reminder, 3600 s, in place for the field checks after the loop.
        tools->ClearLocalNotifications();
        sdk->RegisterLocalNotifications("Merge Roll", "come back", seconds(c.seconds));
        EXPECT_EQ(tools->Scheduled().size(), c.scheduled ? 1u : 0u) << c.seconds << " s";
        EXPECT_EQ(device.wakeTimes.size(), c.scheduled ? 1u : 0u) << c.seconds << " s";
    }
    const ScheduledReminder r = tools->Scheduled().at(0);
    EXPECT_EQ(r.title, "Merge Roll");
    EXPECT_EQ(r.subtitle, "come back");
    EXPECT_EQ(r.data, "Merge Roll");
    EXPECT_EQ(r.group, "Merge Roll-note-group");
    // The clock has not moved since registration, so the due time is exactly 3,600,000 ms from
    // now.
    EXPECT_EQ(r.dueMs, t.ctx->NowMs() + 3600 * 1000);
    EXPECT_FALSE(r.vibrate);
    EXPECT_FALSE(r.sound);
}

TEST_F(ToolsTest, RemindersAreKeptInTheStoreUntilCleared) {
    Make();
    // Registered latest first: 2880 minutes is two days, 200 minutes a little over three hours.
    // The order read back after the reload therefore comes from the due times, not from the order
    // of the calls.
    sdk->RegisterLocalNotifications("Merge Roll", "in two days", std::chrono::minutes(2880));
    sdk->RegisterLocalNotifications("Merge Roll", "at noon", std::chrono::minutes(200));
    EXPECT_FALSE(t.Saved(AppToolManager::REMINDERS_KEY).empty()) << "on disk at once";
    Reload();
    const auto kept = tools->Scheduled();
    ASSERT_EQ(kept.size(), 2u);
    EXPECT_EQ(kept[0].subtitle, "at noon") << "earliest first";
    EXPECT_EQ(device.wakeTimes, (std::vector<int64_t>{kept[0].dueMs, kept[1].dueMs}))
        << "the new scene asks the device to wake it at both times";
    sdk->ClearLocalNotifications();
    EXPECT_TRUE(tools->Scheduled().empty());
    EXPECT_TRUE(device.wakeTimes.empty());
    // Clearing removes the key itself instead of leaving an empty list behind.
    EXPECT_FALSE(t.prefs->HasKey(AppToolManager::REMINDERS_KEY));
}

TEST_F(ToolsTest, ADueReminderShowsOnceWhilePlayingOrWhenTheDeviceWakesTheGame) {
    Allow();
    Make();
    sdk->RegisterLocalNotifications("Merge Roll", "first", seconds(120));
    sdk->RegisterLocalNotifications("Merge Roll", "second", seconds(600));
    // The clock stops at 119 s, and the half second of frames that follows cannot reach the first
    // reminder's 120 s. The next 2 s take it past that while the second, at 600 s, keeps waiting.
    t.device.clock.AdvanceMs(119000);
    t.Run(0.5);
    EXPECT_TRUE(device.shown.empty()) << "not yet due";
    t.device.clock.AdvanceMs(2000);
    t.Run(0.5);
    ASSERT_EQ(device.shown.size(), 1u);
    EXPECT_EQ(device.shown[0].title, "Merge Roll");
    EXPECT_EQ(device.shown[0].body, "first");
    EXPECT_EQ(device.shown[0].tag, "Merge Roll-note-group");
    EXPECT_EQ(tools->Scheduled().size(), 1u) << "a shown reminder leaves the store";
    // A page in the background runs no frames: the device's own timer wakes the game.
    t.device.clock.AdvanceMs(600000);
    // The clock now stands beyond 600 s, but no frame has run since, so only the wake call can
    // show the second reminder. The assertion comes first because calling an empty std::function
    // throws.
    ASSERT_TRUE(device.wake);
    // Called through a copy, so the running function stays alive even if the handler sets or
    // clears the device's wake while it runs.
    auto wake = device.wake;
    wake();
    ASSERT_EQ(device.shown.size(), 2u);
    EXPECT_EQ(device.shown[1].body, "second");
    EXPECT_TRUE(tools->Scheduled().empty());
    t.Run(0.5);
    EXPECT_EQ(device.shown.size(), 2u) << "each shows once";
}

TEST_F(ToolsTest, WhatFellDueWhileTheGameWasClosedShowsOnTheNextVisit) {
    Allow();
    Make();
    sdk->RegisterLocalNotifications("Merge Roll", "welcome back", seconds(300));
    sdk->RegisterLocalNotifications("Merge Roll", "later", seconds(9000));
    // The steps of Reload are written out here because the clock has to move between the end of
    // one scene and the start of the next.
    t.engine.ClearScene();
    // One hour passes the 300 s reminder but not the one at 9000 s, so exactly one shows and one
    // stays stored.
    t.device.clock.AdvanceMs(3600 * 1000);
    sdk = nullptr;
    Make();
    ASSERT_EQ(device.shown.size(), 1u) << "shown as the scene is built, before the first frame";
    EXPECT_EQ(device.shown[0].body, "welcome back");
    EXPECT_EQ(tools->Scheduled().size(), 1u);
}

TEST_F(ToolsTest, NothingShowsUnlessThePlayerTurnedRemindersOnAndTheDeviceAllowsThem) {
    // Only the first row meets both conditions. Each other row breaks just one of them, so neither
    // the switch nor the permission is enough alone.
    struct Case {
        NotificationPermission permission;
        bool turnedOn, shown;
    } cases[] = {{NotificationPermission::Granted, true, true},
                 {NotificationPermission::Granted, false, false},
                 {NotificationPermission::NotAsked, true, false},
                 {NotificationPermission::Denied, true, false},
                 {NotificationPermission::Unsupported, true, false}};
    // Built once, before the cases change the permission and the switch, so both have to be read
    // when a reminder falls due and not when the scene is built.
    Make();
    for (const auto& c : cases) {
        device.shown.clear();
        device.permission = c.permission;
        t.prefs->SetInt(AppToolManager::REMINDERS_ON_KEY, c.turnedOn ? 1 : 0);
        // 61 s is the shortest whole delay that gets scheduled, and the 62 s step then makes it
        // due. Each round relies on the previous reminder having left the store, as nothing here
        // clears it.
        sdk->RegisterLocalNotifications("Merge Roll", "due", seconds(61));
        t.device.clock.AdvanceMs(62000);
        t.Run(0.1);
        EXPECT_EQ(device.shown.size(), c.shown ? 1u : 0u) << static_cast<int>(c.permission) << c.turnedOn;
        EXPECT_TRUE(tools->Scheduled().empty()) << "a due reminder goes either way";
    }
    EXPECT_EQ(device.requests, 0) << "showing never asks";
}

TEST_F(ToolsTest, TheSwitchAsksForPermissionOnceAndTurnsRemindersOnWhenGranted) {
    Make();
    int changes = 0;
    // The connection is held in a local so that the handler goes on counting until the test ends.
    Connection c = tools->onRemindersChanged.Connect([&] { ++changes; });
    EXPECT_TRUE(tools->NotificationsRequireUserAuthorisation());
    tools->ToggleReminders();
    EXPECT_EQ(device.requests, 1);
    EXPECT_FALSE(tools->RemindersOn()) << "the answer is taken in the next frame";
    t.Run(0.05);
    EXPECT_TRUE(tools->RemindersOn());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(t.Saved(AppToolManager::REMINDERS_ON_KEY), "1");
    // Turning reminders off asks the device nothing, so it takes effect within the call, without a
    // frame.
    tools->ToggleReminders();
    EXPECT_FALSE(tools->RemindersOn());
    EXPECT_EQ(t.Saved(AppToolManager::REMINDERS_ON_KEY), "0");
    tools->ToggleReminders();
    EXPECT_TRUE(tools->RemindersOn()) << "allowed already: on without asking";
    EXPECT_EQ(device.requests, 1);
}

TEST_F(ToolsTest, ARefusedOrMissingPermissionLeavesTheSwitchOff) {
    Make();
    // `answer` is what the fake device replies when asked, while `permission` is the state it is
    // in. The reply becomes the state once the request has been made.
    device.answer = NotificationPermission::Denied;
    tools->ToggleReminders();
    t.Run(0.05);
    EXPECT_FALSE(tools->RemindersOn());
    EXPECT_EQ(device.permission, NotificationPermission::Denied);
    tools->ToggleReminders();
    t.Run(0.05);
    EXPECT_EQ(device.requests, 1) << "a refused device is not asked again";
    EXPECT_FALSE(tools->RemindersOn());

    // The service is taken away after the tool manager was built. Permission must therefore look
    // it up on each call: a pointer kept from construction would still report Denied.
    t.services.notifications = nullptr;  // a device without notifications
    tools->ToggleReminders();
    t.Run(0.05);
    EXPECT_FALSE(tools->RemindersOn());
    EXPECT_EQ(tools->Permission(), NotificationPermission::Unsupported);
}

// ---------------------------------------------------------------- support

TEST_F(ToolsTest, TicketIdsAreThreeGroupsFromTheAlphabetSeededByTheClock) {
    // Three groups of five and two dashes make the 17 characters checked below. The alphabet has
    // no vowels and neither 0 nor 1.
    const std::regex form(
        "[QWRTYPSDFGHJKLZXVCBNM2-9]{5}-[QWRTYPSDFGHJKLZXVCBNM2-9]{5}-[QWRTYPSDFGHJKLZXVCBNM2-9]{5}");
    const int64_t now = 1'800'000'000'000;
    const std::string id = AppToolManager::NewTicketId(now);
    EXPECT_EQ(id.size(), 17u);
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    // The id depends on nothing but the time passed in, so two tickets made in the same
    // millisecond share one id.
    EXPECT_EQ(AppToolManager::NewTicketId(now), id) << "the same moment, the same id";
    EXPECT_NE(AppToolManager::NewTicketId(now + 1), id) << "a millisecond later, another";
}

TEST_F(ToolsTest, TheFirstTicketIsStoredAloneAndTheSecondAfterOneComma) {
    Make();
    // With no ticket id yet, the call only logs. The key stays absent, so no empty entry can end
    // up in front of the first real ticket.
    tools->AddSupportTicketToPlayerPrefs();
    EXPECT_TRUE(t.log.Contains("AddSupportTicketToPlayerPrefs called before a ticketId was created"));
    EXPECT_FALSE(t.prefs->HasKey(AppToolManager::SUPPORT_TICKETS_KEY));

    tools->EmailNewSupportTicket("Merge Roll", "help@mergeroll.example", "unit 3");
    const std::string first = tools->TicketId();
    EXPECT_EQ(t.Saved(AppToolManager::SUPPORT_TICKETS_KEY), first);
    EXPECT_TRUE(t.log.Contains("AddSupportTicketToPlayerPrefs:" + first));
    // The id is seeded by the clock, so without this step the second ticket would repeat the first
    // one's id.
    t.device.clock.AdvanceMs(5000);
    tools->EmailNewSupportTicket("Merge Roll", "help@mergeroll.example", "unit 3");
    const std::string second = tools->TicketId();
    EXPECT_NE(second, first);
    EXPECT_EQ(t.Saved(AppToolManager::SUPPORT_TICKETS_KEY), first + "," + second);
}

// Undoes the percent-encoding of a mail link's part.
std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // A percent sign is decoded only when two characters follow it; one cut off at the end of
        // the string is copied as it stands. A plus sign is not turned into a space.
        if (s[i] == '%' && i + 2 < s.size()) {
            // For "%20" the two digits are read as hexadecimal, giving 32, a space. The index then
            // skips both digits, and the loop's own step passes the percent sign.
            out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

TEST_F(ToolsTest, TheTicketMailCarriesTheIdInItsSubjectAndBody) {
    const std::string body =
        AppToolManager::SupportTicketBody("QWRTY-23456-ZXVCB", "iPhone OS 17.1", "iPhone14,2", "unit 3");
    EXPECT_EQ(body,
              "----------------------------------------------------------<br>This is your Ticket ID. Do not "
              "remove this.<br>TICKET ID: QWRTY-23456-ZXVCB<br>Operating System:iPhone OS 17.1 "
              "Device:iPhone14,2<br>[unit 3]<br><br>Please describe your issue below:<br>"
              "----------------------------------------------------------<br>");
    EXPECT_EQ(AppToolManager::SupportTicketSubject("Merge Roll", "QWRTY-23456-ZXVCB"),
              "Merge Roll Support Ticket: QWRTY-23456-ZXVCB");

    Make();
    tools->EmailNewSupportTicket("Merge Roll", "help@mergeroll.example", "unit 3, level 2");
    ASSERT_EQ(t.device.openedUrls.size(), 1u);
    const std::string url = t.device.openedUrls[0];
    const std::string head = "mailto:help@mergeroll.example?subject=";
    // Searching backwards from position 0 can only match at the very start, so this is a
    // starts-with test.
    ASSERT_EQ(url.rfind(head, 0), 0u) << url;
    const size_t body_at = url.find("&body=");
    ASSERT_NE(body_at, std::string::npos);
    const std::string id = tools->TicketId();
    EXPECT_EQ(Decode(url.substr(head.size(), body_at - head.size())), "Merge Roll Support Ticket: " + id);
    std::string lines = AppToolManager::SupportTicketBody(id, "headless", "headless", "unit 3, level 2");
    // Rewrites the expected body the way the link does. The search resumes at the place just
    // replaced, and since the replacement holds no break tag, the loop ends.
    for (size_t at = lines.find("<br>"); at != std::string::npos; at = lines.find("<br>", at))
        lines.replace(at, 4, "\r\n");
    // The 6 skips "&body=", leaving only the encoded text.
    EXPECT_EQ(Decode(url.substr(body_at + 6)), lines) << "a mail link carries plain text: breaks are lines";
    EXPECT_EQ(url.find_first_of(" <>\n"), std::string::npos) << "nothing left unencoded";
}

TEST_F(ToolsTest, TheSupportButtonWritesToTheBuildsAddressAndOnlyWhenThereIsOne) {
    Make();
    EXPECT_FALSE(tools->HasSupport()) << "the default build names no address";
    tools->ContactSupport();
    EXPECT_TRUE(t.device.openedUrls.empty());
    // The address is set on the live node, so HasSupport and ContactSupport have to read the
    // options on each call.
    tools->options.supportEmail = "help@mergeroll.example";
    t.levelData.SetGameLevel(7);
    tools->ContactSupport();
    ASSERT_EQ(t.device.openedUrls.size(), 1u);
    EXPECT_EQ(t.device.openedUrls[0].rfind("mailto:help@mergeroll.example?", 0), 0u);
    // The whole link is decoded first, because the brackets and spaces of the unit text are
    // percent-encoded in it. Only the level was set, to 7; unit and rank are still 1.
    EXPECT_NE(Decode(t.device.openedUrls[0]).find("[unit 1, level 7, rank 1]"), std::string::npos)
        << "where the player stands, and nothing that names them";
}

// ---------------------------------------------------------------- device

TEST_F(ToolsTest, TheIosProbeReadsOnlyTheFirstCharacterAfterThePrefix) {
    // Only one character is read, so both 12.4.1 and 17.0 give 1. A bare "8" works without the
    // prefix, and a text that has no digit in that place, or is empty, gives -1.
    struct Case {
        const char* os;
        float version;
    } cases[] = {{"iPhone OS 12.4.1", 1},
                 {"iPhone OS 9.3", 9},
                 {"iPhone OS 17.0", 1},
                 {"iPhone OS ", -1},
                 {"iPhone OS x.1", -1},
                 {"Android 14", -1},
                 {"", -1},
                 {"8", 8}};
    for (const auto& c : cases) EXPECT_EQ(AppToolManager::IosVersionOf(c.os), c.version) << c.os;
    t.services.osText = "iPhone OS 12.1";
    Make();
    EXPECT_EQ(tools->get_iOSVersion(), 1);
}

}  // namespace
}  // namespace mr

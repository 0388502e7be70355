// The save copied out and brought back, through the driver's `export` and `import` and through
// the settings' buttons and dialog on the headless shell.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "app/GameApp.h"
#include "data/MergeDataManager.h"
#include "data/SaveKeys.h"
#include "data/SaveTransfer.h"
#include "game/GameManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/SaveTransferDialog.h"
#include "screens/SettingPanel.h"
#include "support/GameSession.h"
#include "ui/Label.h"

namespace mr {
namespace {

using testing::GameSession;

// What "the board, coins and levels are back exactly" compares.
nlohmann::json Progress(GameSession& g) {
    // One dump serves all the fields, so the copied values belong to the same moment of play.
    const auto d = g.Dump();
    nlohmann::json p;
    for (const char* k : {"places", "coins", "gems", "exp", "playerLevel", "unlockLevel", "numPlaces",
                          "buyLevel", "buyPrice", "gameLevel", "income"})
        p[k] = d[k];
    return p;
}

// A few minutes of play: units bought and merged up to level 3, and the prices they raised.
void Play(GameSession& g) {
    // The game also holds the coins in memory, so the stored value is set first and the reload
    // makes the running game start from it. The purchases below need those coins.
    g.Do("set QIM_PLAYER_COIN 50000");
    g.Do("reload");
    g.Do("wait 0.5");
    for (int i = 0; i < 3; ++i) g.Do("tap BuyPlaneClick");
    g.Do("wait 0.5");
    g.Do("drag 0 1");
    g.Do("drag 2 3");
    g.Do("wait 1");
    // Whatever the merges opened (the new-unit dialog) is closed the way a player would.
    for (int i = 0; i < 4 && g.Dump()["dialogs"].size() > 1; ++i) g.Do("wait 1");
}

// Returns what `export` printed, and nothing else: the driver's output is emptied first, and the
// line end is taken off because the text is later compared, edited and put into an `import`
// command.
std::string ExportOf(GameSession& g) {
    g.out.str("");
    g.Do("export");
    std::string text = g.out.str();
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

// The output is emptied first because the parser takes one JSON document and throws on anything
// more, so text left from an earlier command would fail the test here.
nlohmann::json ImportInto(GameSession& g, const std::string& text) {
    g.out.str("");
    g.Do("import " + text);
    return nlohmann::json::parse(g.out.str());
}

TEST(SaveTransferScenarioTest, AnExportedSaveBroughtToAFreshInstallGivesBackTheBoardCoinsAndLevels) {
    GameSession played;
    Play(played);
    const auto before = Progress(played);
    // Without a merge the save would hardly differ from a new one, and the comparison at the end
    // would prove little.
    ASSERT_GT(before["unlockLevel"], 1) << "the play merged something";
    const std::string text = ExportOf(played);

    GameSession fresh;
    // The two games must differ before the import, or the equality checked after it would hold
    // even if the import did nothing.
    ASSERT_NE(Progress(fresh), before);
    const int loads = fresh.Dump()["sceneLoads"];
    const auto result = ImportInto(fresh, text);
    EXPECT_EQ(result["import"], "ok") << result;
    EXPECT_EQ(result["playerLevel"], before["playerLevel"]);
    EXPECT_EQ(result["coins"], before["coins"]);
    // The import's answer calls `highestUnit` what the dump calls `unlockLevel`.
    EXPECT_EQ(result["highestUnit"], before["unlockLevel"]);
    EXPECT_EQ(fresh.Dump()["sceneLoads"], loads + 1) << "the game starts afresh on the save";
    EXPECT_EQ(Progress(fresh), before);
    // Every key the play stored is one the save format knows, and each came back as it was; the
    // game service's achievement progress is worked out afresh from the levels on each start.
    for (const auto& [key, value] : played.app->Prefs().Values())
        if (key != "GameServiceAchievements") {
            // Only the keys of the played game are walked, so a key that the fresh game has on top
            // of them does not fail the test. The played game gets no command after its export, so
            // its store can still stand for what was exported.
            EXPECT_EQ(fresh.app->Prefs().GetRaw(key), value) << key;
        }
}

TEST(SaveTransferScenarioTest, ARefusedTextChangesNothing) {
    GameSession g;
    Play(g);
    const std::string text = ExportOf(g);
    std::string changed = text;
    // The replacement depends on the character found, so the text is sure to change: an 'A'
    // becomes 'B' and anything else becomes 'A'. The length stays the same.
    changed[text.size() / 2] = changed[text.size() / 2] == 'A' ? 'B' : 'A';
    std::string newer = text;
    // The version stands between two colons near the format's own header, and the first match is
    // the one replaced. If ":1:" were not in the text, `replace` would throw for a position out of
    // range, so a change of the format's version has to be followed here.
    newer.replace(newer.find(":1:"), 3, ":2:");
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    const Case cases[] = {{"one changed character", changed, "damaged"},
                          {"a newer version", newer, "newer"},
                          {"a note", "hello there", "not-a-save"}};
    for (const Case& c : cases) {
        // Taken anew for each case, so a change is blamed on the text that caused it and not on an
        // earlier one.
        const auto progress = Progress(g);
        // A copy, not a reference: the later check would otherwise compare the store with itself.
        const PrefMap stored = g.app->Prefs().Values();
        const int loads = g.Dump()["sceneLoads"];
        const auto result = ImportInto(g, c.text);
        EXPECT_EQ(result["import"], "refused") << c.what;
        EXPECT_EQ(result["reason"], c.reason) << c.what;
        EXPECT_EQ(g.app->Prefs().Values(), stored) << c.what;
        EXPECT_EQ(Progress(g), progress) << c.what;
        EXPECT_EQ(g.Dump()["sceneLoads"], loads) << c.what << ": the game goes on as it was";
    }
}

TEST(SaveTransferScenarioTest, ImportingStartsAfreshAsANewStartOfTheAppWould) {
    GameSession donor;
    donor.Do("set QIM_LANGUAGE zh");
    const std::string text = ExportOf(donor);
    GameSession g;
    // The receiver has to start in another language, so that "zh" further down can only have come
    // from the save.
    ASSERT_EQ(g.Dump()["language"], "en");
    // A running 2x boost belongs to the save that is replaced, not to the one brought back.
    g.app->MergeData().COIN_SPEED_UP = 90;
    ASSERT_EQ(ImportInto(g, text)["import"], "ok");
    // The 90 was put straight into the running game's data, not into its store, so replacing
    // stored values alone would not clear it; the data has to start again too.
    EXPECT_EQ(g.app->MergeData().COIN_SPEED_UP, 0);
    EXPECT_EQ(g.Dump()["language"], "zh") << "the save's language, as on a new start";
}

// A save that holds more than the game ever writes is refused with the key that holds it, and the
// sibling games' links of the device stay the device's own whatever a save brought back holds.
TEST(SaveTransferScenarioTest, AnImportBeyondTheKeysLimitsIsRefusedAndPromotionLinksStayTheDevices) {
    GameSession donor;
    Play(donor);
    // The donor can store and export this value; it is the import that applies the limit, and it
    // names the key in its answer.
    donor.Do("set GameServiceAchievements " + std::string(100000, '7'));
    const std::string tooLong = ExportOf(donor);
    // The long value has to be replaced before the second export, or that text would be refused
    // for its length and the link would never be looked at.
    donor.Do("set GameServiceAchievements 1,100");
    donor.Do("set QIM_NEW_GAME_URL_OSQUEN https://example.com/planted");
    const std::string planted = ExportOf(donor);

    GameSession g;
    // The donor is never given this link, so its survival shows that an import leaves the device's
    // links in place even when the save has none for them.
    g.Do("set QIM_NEW_GAME_URL_VARNOLY https://example.org/ours");
    auto result = ImportInto(g, tooLong);
    EXPECT_EQ(result["import"], "refused");
    EXPECT_EQ(result["reason"], "over-limit");
    EXPECT_EQ(result["key"], "GameServiceAchievements");

    result = ImportInto(g, planted);
    ASSERT_EQ(result["import"], "ok");
    // A link is left out without refusing the save: the import is still "ok", and the keys it
    // passed over are listed.
    EXPECT_EQ(result["notTaken"], nlohmann::json::array({"QIM_NEW_GAME_URL_OSQUEN"}));
    EXPECT_FALSE(g.app->Prefs().HasKey("QIM_NEW_GAME_URL_OSQUEN")) << "the planted link is not taken";
    EXPECT_EQ(g.app->Prefs().GetString("QIM_NEW_GAME_URL_VARNOLY"), "https://example.org/ours")
        << "the device keeps its own";
    // Tests for a prefix (`rfind` at position 0), since the achievement progress is worked out
    // again at the start and may hold more after "1,100".
    EXPECT_EQ(g.app->Prefs().GetString("GameServiceAchievements").rfind("1,100", 0), 0u)
        << "the rest is taken";
}

// A store holding a value longer than its key ever holds (an edit, or an import of a build without
// the limits) drops it at start, says so, and never writes it again; the rest reads as it was.
TEST(SaveTransferScenarioTest, AStoredValueBeyondItsKeysLimitIsDroppedAtStartWithAWarning) {
    // Stands in for the device's storage and is declared outside both sessions, so the second one
    // starts on what the first one left, with the edits made in between.
    PrefMap save;
    {
        GameSession g({.save = &save});
        Play(g);
        // Quitting comes before the map is read, so that the coins taken from it below are the
        // ones the session ended with.
        g.app->Quit();
    }
    const std::string coins = save.at("QIM_PLAYER_COIN");
    // The game's own leaderboards come first in key order, and the first ones stay.
    ASSERT_TRUE(save.count("GameServiceBoard_mergeroll.level"));
    // Together with the game's own boards these must come to more than the group's `maxEntries`,
    // or nothing would be dropped. Raising that limit past them means adding more here.
    for (int i = 0; i < 40; ++i) save["GameServiceBoard_x" + std::to_string(i)] = "[]";
    // 3 << 20 is 3 * 1048576 = 3145728 characters, the number the warning below has to show.
    save["QIM_LIST_PLANES_UNREADABLE"] = std::string(3 << 20, '{');
    save["Counter"] = std::string(100000, '1');  // not the game's: left as it is
    GameSession g({.save = &save});
    EXPECT_TRUE(g.app->Log().Contains("stored QIM_LIST_PLANES_UNREADABLE: 3145728 characters"));
    EXPECT_TRUE(g.app->Log().Contains("GameServiceBoard_* than the"));
    g.app->Quit();
    EXPECT_FALSE(save.count("QIM_LIST_PLANES_UNREADABLE"));
    std::string boards;
    size_t count = 0;
    // The comma keeps both steps under the `if`: the key is noted for the failure message and
    // counted.
    for (const auto& [k, v] : save)
        if (k.rfind("GameServiceBoard_", 0) == 0) boards += k + " ", ++count;
    // Relies on the leaderboards being the first group in the list; a group put before them would
    // bring in another limit.
    EXPECT_EQ(count, SaveKeyGroups().front().maxEntries) << boards;
    EXPECT_TRUE(save.count("GameServiceBoard_mergeroll.level"));
    EXPECT_EQ(save.at("Counter").size(), 100000u);
    EXPECT_EQ(save.at("QIM_PLAYER_COIN"), coins);
}

// The settings' dialog, on the headless shell.
struct Settings : GameSession {
    // Looked up on each call and not kept, because a confirmed load starts the scene again and a
    // stored reference could outlive its panel.
    SettingPanel& Panel() { return *As<SettingPanel>(Ctx().Game().Screens().settingPanel); }
    SaveTransferDialog& Dialog() { return Panel().SaveDialog(); }
    void Open() {
        Panel().Show();
        Do("wait 0.5");
    }
};

TEST(SaveTransferScenarioTest, CopySavePutsTheWholeSaveOnTheClipboardAndOffersItAsAFile) {
    Settings g;
    Play(g);
    g.Open();
    g.Do("tap ButtonCopySave");
    EXPECT_TRUE(g.DialogOpen("SaveTransferDialog"));
    EXPECT_EQ(g.Dialog().Mode(), "copied");
    // `Check` reads the text without importing it, so the clipboard can be compared with the store
    // while the game goes on unchanged.
    const auto copied = SaveTransfer::Check(g.device.shell.clipboard);
    ASSERT_TRUE(copied.Ok());
    // The store is read after the copy, so whatever the copy itself wrote is on both sides.
    EXPECT_EQ(copied.values, g.app->Prefs().Values());
    EXPECT_EQ(copied.values.at("QIM_PLAYER_COIN"), std::to_string(g.app->MergeData().PlayerCoin()))
        << "the coins in memory are written before the copy";
    g.Do("tap ButtonDownloadSave");
    ASSERT_EQ(g.device.shell.downloads.size(), 1u);
    EXPECT_EQ(g.device.shell.downloads[0].text, g.device.shell.clipboard);
    EXPECT_EQ(g.device.shell.downloads[0].fileName, "mergeroll-save.txt");
    g.Do("tap ButtonCloseSaveDialog");
    EXPECT_FALSE(g.DialogOpen("SaveTransferDialog"));

    // A device that keeps the clipboard to itself still offers the file.
    g.device.shell.clipboardWorks = false;
    g.Do("tap ButtonCopySave");
    EXPECT_EQ(g.Dialog().Mode(), "copyFailed");
    g.Do("tap ButtonDownloadSave");
    // The list keeps the first download, so the second one makes it two.
    EXPECT_EQ(g.device.shell.downloads.size(), 2u);
}

TEST(SaveTransferScenarioTest, LoadSaveShowsWhatTheSaveHoldsAndReplacesItOnlyWhenConfirmed) {
    GameSession donor;
    Play(donor);
    const auto theirs = Progress(donor);
    const std::string text = ExportOf(donor);

    Settings g;
    const auto ours = Progress(g);
    // The headless shell answers the request for a paste with this text, so it has to be set
    // before the button is tapped.
    g.device.shell.nextPaste = text;
    g.Open();
    g.Do("tap ButtonLoadSave");
    EXPECT_EQ(g.device.shell.asks, 1);
    EXPECT_EQ(g.device.shell.lastAsk.title, "Load a save");
    ASSERT_TRUE(g.DialogOpen("SaveTransferDialog"));
    EXPECT_EQ(g.Dialog().Mode(), "confirm");
    const auto texts = g.Dump()["buttons"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), "ButtonConfirmLoad"), texts.end());
    const auto* theirLabel = As<const ui::Label>(g.Dialog().Find("theirs"));
    ASSERT_NE(theirLabel, nullptr);
    // Three lines: with player level 2 and best unit 3 the label reads "Level 2", the formatted
    // coins, then "Best unit 3". The casts to `int` pick one overload of `to_string`, which a JSON
    // value alone would leave ambiguous.
    EXPECT_EQ(theirLabel->Text(), "Level " + std::to_string(int(theirs["playerLevel"])) + "\nCoins " +
                                      MergeDataManager::GetPriceFormat(theirs["coins"]) + "\nBest unit " +
                                      std::to_string(int(theirs["unlockLevel"])));

    // Cancel keeps everything.
    g.Do("tap ButtonCloseSaveDialog");
    EXPECT_EQ(Progress(g), ours);

    // The settings are still open under the closed dialog, and the shell hands out the same paste
    // again, so neither is set up a second time.
    g.Do("tap ButtonLoadSave");
    g.Do("tap ButtonConfirmLoad");
    g.Do("wait 0.2");
    EXPECT_EQ(Progress(g), theirs);
    EXPECT_FALSE(g.DialogOpen("SaveTransferDialog")) << "the game starts afresh on the board";
}

TEST(SaveTransferScenarioTest, LoadSaveRefusesABadPasteWithItsReasonAndChangesNothing) {
    GameSession donor;
    std::string text = ExportOf(donor);
    // The character is sure to differ from the one before, and the expected reason is "damaged",
    // so position 40 has to lie past the part that marks the text as a save.
    text[40] = text[40] == 'x' ? 'y' : 'x';
    Settings g;
    Play(g);
    const auto stored = g.app->Prefs().Values();
    g.device.shell.nextPaste = text;
    g.Open();
    g.Do("tap ButtonLoadSave");
    EXPECT_EQ(g.Dialog().Mode(), "refused");
    EXPECT_EQ(g.Dialog().Refusal(), "damaged");
    const auto* body = As<const ui::Label>(g.Dialog().Find("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->Text().find("its check does not match"), std::string::npos) << body->Text();
    EXPECT_NE(body->Text().find("Nothing was changed."), std::string::npos);
    const auto buttons = g.Dump()["buttons"];
    // A refused text must not leave a way to load it, so the confirm button has to be absent and
    // not merely unused.
    EXPECT_EQ(std::find(buttons.begin(), buttons.end(), "ButtonConfirmLoad"), buttons.end());
    g.Do("tap ButtonCloseSaveDialog");
    EXPECT_EQ(g.app->Prefs().Values(), stored);

    // A box closed without a paste opens nothing.
    g.device.shell.nextPaste.reset();
    g.Do("tap ButtonLoadSave");
    EXPECT_FALSE(g.DialogOpen("SaveTransferDialog"));
}

TEST(SaveTransferScenarioTest, ARefusalQuotesAnUnknownKeyShortenedToAFewWords) {
    const std::string longKey(130000, 'K');
    // 45 characters make 135 bytes. The cut is at 40 characters, which is 120 bytes here; a cut at
    // 40 bytes would fall inside the 14th character, after 13 whole ones of 39 bytes, and leave
    // broken UTF-8.
    std::string wideKey;
    for (int i = 0; i < 45; ++i) wideKey += "\u91d1";  // three bytes each
    const struct {
        // The limit is inclusive: a key of exactly 40 characters is quoted whole, and only a
        // longer one is cut and given the ellipsis.
        std::string key;
        std::string quoted;  // as the refusal shows it
    } cases[] = {{"QIM_NOT_A_KEY", "(QIM_NOT_A_KEY)"},
                 {std::string(40, 'Q'), "(" + std::string(40, 'Q') + ")"},
                 {longKey, "(" + std::string(40, 'K') + "\u2026)"},
                 {wideKey, "(" + wideKey.substr(0, 40 * 3) + "\u2026)"}};
    Settings g;
    g.Open();
    for (const auto& c : cases) {
        // `Export` takes a key the game does not know, which gives a well-formed text with a
        // matching check, so the refusal comes from the entry and not from damage.
        g.device.shell.nextPaste = SaveTransfer::Export(PrefMap{{c.key, "1"}});
        g.Do("tap ButtonLoadSave");
        ASSERT_EQ(g.Dialog().Refusal(), "bad-entry");
        const auto* body = As<const ui::Label>(g.Dialog().Find("body"));
        ASSERT_NE(body, nullptr);
        EXPECT_NE(body->Text().find(c.quoted), std::string::npos) << body->Text().substr(0, 200);
        // `size` counts bytes. The wide key's quote takes 120 for the characters, 3 for the
        // ellipsis and 2 for the brackets, 125 in all, which leaves fewer than 75 for the rest of
        // the message.
        EXPECT_LT(body->Text().size(), 200u);
        g.Do("tap ButtonCloseSaveDialog");
    }
}

TEST(SaveTransferScenarioTest, LoadSaveRefusesAPasteLongerThanAnySaveAndSaysWhy) {
    Settings g;
    // One character over the limit is the shortest text that is too long. It is no save either, so
    // the reason "too-large" shows that the length is judged before the format.
    g.device.shell.nextPaste = std::string(MAX_SAVE_TEXT_CHARS + 1, 'A');
    g.Open();
    g.Do("tap ButtonLoadSave");
    EXPECT_EQ(g.Dialog().Mode(), "refused");
    EXPECT_EQ(g.Dialog().Refusal(), "too-large");
    const auto* body = As<const ui::Label>(g.Dialog().Find("body"));
    ASSERT_NE(body, nullptr);
    EXPECT_NE(body->Text().find("far longer than any Merge Roll save"), std::string::npos) << body->Text();
}

}  // namespace
}  // namespace mr

namespace mr {
namespace {

TEST(SaveTransferScenarioTest, ASaveTheDeviceWillNotStoreLeavesTheOldSaveAndTheGameAsTheyWere) {
    HeadlessPlatform device;
    auto backend = std::make_unique<MemoryPrefBackend>();
    // Taken before the backend is moved into the options. Moving a `unique_ptr` hands over
    // ownership but leaves the object where it is, so the reference holds for as long as the app
    // keeps its backend.
    MemoryPrefBackend& disk = *backend;
    GameApp::Options opts;
    opts.prefs = std::move(backend);
    opts.platform = device.Services();
    opts.draw = false;
    GameApp app(std::move(opts));
    app.Tick(1.0 / 60);
    app.Prefs().SetString("QIM_PLAYER_GEM", "7");
    app.Prefs().SetString("QIM_PASS_LEVEL_POINT", "3");  // stored, and never written by any game flow
    // Puts the starting values on the disk while writes still work, so the checks after the failed
    // replacement have an old save to find.
    ASSERT_TRUE(app.Prefs().Flush());
    const PrefMap before = app.Prefs().Values();
    const int loads = app.SceneLoads();

    disk.failWrites = true;
    // The failed write has to leave three things alone: the values in memory, the running scene
    // and the save on the disk.
    EXPECT_FALSE(app.ReplaceSaveNow({{"QIM_PLAYER_GEM", "99"}}));
    EXPECT_EQ(app.Prefs().Values(), before);
    EXPECT_EQ(app.SceneLoads(), loads) << "the game goes on in the scene it had";
    EXPECT_EQ(disk.Saved()->at("QIM_PLAYER_GEM"), "7");

    disk.failWrites = false;
    // The same call as before, now with a working disk: a failure must not stand in the way of a
    // later try.
    EXPECT_TRUE(app.ReplaceSaveNow({{"QIM_PLAYER_GEM", "99"}}));
    EXPECT_EQ(disk.Saved()->at("QIM_PLAYER_GEM"), "99");
    EXPECT_EQ(disk.Saved()->count("QIM_PASS_LEVEL_POINT"), 0u)
        << "the old save is replaced whole, not merged";
    EXPECT_EQ(app.SceneLoads(), loads + 1);
    EXPECT_EQ(app.MergeData().PlayerGem(), 99);
}

}  // namespace
}  // namespace mr

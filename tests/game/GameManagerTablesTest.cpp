// The character, ads and theme tables: their stored text, defaults and unlock rules.
#include <gtest/gtest.h>

#include "data/TestContext.h"
#include "game/GameManager.h"
#include "game/HeadlessRunner.h"
#include "game/TextTable.h"
#include "services/SDKManager.h"

namespace mr {
namespace {

// Checks tables stored as text, with entries joined by semicolons and a comma between id and
// value: first the bare TextTable, then the game manager's character, ads and theme tables.
// Defaults are set first and the stored text is laid over them entry by entry. An entry that
// cannot be read is skipped without losing its neighbours, and the manager writes the cleaned
// table back. The manager tests load the tables without running a frame, so stored text has to be
// in place before Make.
TEST(TextTableTest, StoredTextRoundTripsAndSkipsMalformedEntries) {
    Logger log;
    TextTable t;
    EXPECT_EQ(t.Override("001,True;002,False", log, "T"), 2);
    EXPECT_EQ(t.ToText(), "001,True;002,False");
    TextTable back;
    back.Override(t.ToText(), log, "T");
    EXPECT_EQ(back.Entries(), t.Entries());

    struct Case {
        const char* text;
        // Counts accepted entries, not entries found: "002,True,extra;001,False" gives 1, because
        // the first has two commas and is skipped while the second still counts.
        int applied;
        const char* after;  // the table's text once applied over {001: True, 002: False}
    } cases[] = {
        {"", 0, "001,True;002,False"},
        {"003,True", 1, "001,True;002,False;003,True"},  // ids not in the list are added
        {"002,True;", 1, "001,True;002,True"},           // a trailing separator is harmless
        {";;002,True", 1, "001,True;002,True"},
        {"002", 0, "001,True;002,False"},                        // no comma
        {",True;002,True", 1, "001,True;002,True"},              // no key
        {"002,True,extra;001,False", 1, "001,False;002,False"},  // two commas
        {"002,Yes;001,False", 1, "001,False;002,False"},         // a value the table cannot read
        {"garbage;;;,", 0, "001,True;002,False"},
    };
    for (const auto& c : cases) {
        // Each row starts from a fresh table, so no row sees what another one changed.
        TextTable x;
        x.Set("001", "True");
        x.Set("002", "False");
        Logger l;
        // IsBoolText is the check on values. It is what turns away "Yes", which is otherwise a
        // well-formed entry.
        EXPECT_EQ(x.Override(c.text, l, "QIM_CHARACTER_DATA", IsBoolText), c.applied) << c.text;
        EXPECT_EQ(x.ToText(), c.after) << c.text;
        // Empty text is nothing stored rather than something broken, so no log line is asked of
        // it. Any other text that yields no entry must name its key in the log.
        if (c.applied == 0 && c.text[0] != 0) {
            EXPECT_TRUE(l.Contains("QIM_CHARACTER_DATA")) << c.text;
        }
    }
}

TEST(TextTableTest, RefusesEntriesThatWouldBreakTheStoredForm) {
    Logger log;
    TextTable t;
    // A semicolon would split the entry in two, a comma would add a second separator, and an empty
    // key reads back as malformed. Each is refused before it reaches the table, which stays empty.
    EXPECT_FALSE(t.Set("a;b", "True", &log));
    EXPECT_FALSE(t.Set("a", "x,y", &log));
    EXPECT_FALSE(t.Set("", "True", &log));
    EXPECT_EQ(t.Size(), 0u);
    EXPECT_TRUE(log.Contains("refused"));
}

struct TablesTest : ::testing::Test {
    testing::TestContext t;
    // Points into the scene: after ClearScene it must not be used until Make has set it again.
    GameManager* gm = nullptr;

    void Make() {
        t.engine.Root().Add<SDKManager>(*t.ctx);
        gm = t.engine.Root().Add<GameManager>(
            *t.ctx, DefaultPlayerCharacters([this](const std::string& id) -> std::unique_ptr<IRunner> {
                return std::make_unique<HeadlessRunner>(*t.ctx, id);
            }));
        // Called by hand because no frame runs here, so the tables are ready as soon as Make
        // returns.
        gm->LoadData();
    }
};

TEST_F(TablesTest, FirstStartBuildsTheTablesFromTheCharacterListAndStoresThem) {
    Make();
    EXPECT_EQ(gm->CharacterData().Size(), 35u);
    EXPECT_TRUE(gm->IsUnLockById("001")) << "unlocked by default, before any stored table is read";
    EXPECT_FALSE(gm->IsUnLockById("002"));
    EXPECT_EQ(gm->GetUnlockCharacterNum(), 1);
    EXPECT_EQ(gm->GetCharacterAdsNumById("035"), 0);
    EXPECT_TRUE(gm->IsThemeUnLockById("Japan"));
    for (const char* theme : {"Snow", "Christmas", "Halloween", "DuChang", "Jungle"})
        EXPECT_EQ(gm->ThemeData().Get(theme), "False") << theme;
    // Written at once, in the stored form.
    EXPECT_EQ(t.Saved("GameTheme"),
              "Christmas,False;DuChang,False;Halloween,False;Japan,True;Jungle,False;Snow,False");
    // Only the start is compared: "001,True;" is 9 characters, "002,False;" is 10 and "003" is 3,
    // which makes 22.
    EXPECT_EQ(t.Saved("QIM_CHARACTER_DATA").substr(0, 22), "001,True;002,False;003");
    EXPECT_EQ(t.Saved("CharacterAds").substr(0, 12), "001,0;002,0;");
    EXPECT_EQ(gm->RunnerTemplates().size(), 35u);
}

TEST_F(TablesTest, StoredEntriesOverrideTheDefaultsAndBadOnesAreSkipped) {
    // Two good entries surround two bad ones: 003 has no comma and 007 has a value that is not a
    // truth value. Both keep their locked default.
    t.prefs->SetString("QIM_CHARACTER_DATA", "002,True;003;007,maybe;099,True");
    t.prefs->SetString("CharacterAds", "002,4;003,-1;004,x");
    t.prefs->SetString("GameTheme", "Snow,True;Mars");
    Make();
    EXPECT_TRUE(gm->IsUnLockById("002"));
    EXPECT_FALSE(gm->IsUnLockById("003"));
    EXPECT_FALSE(gm->IsUnLockById("007"));
    EXPECT_TRUE(gm->IsUnLockById("099")) << "stored ids outside the list are kept";
    // The three are 001 by default, 002 from the store and 099, which counts although it is not in
    // the character list.
    EXPECT_EQ(gm->GetUnlockCharacterNum(), 3);
    EXPECT_EQ(gm->GetCharacterAdsNumById("002"), 4);
    // Negative counts are rejected like text that is not a number, so both 003 and 004 fall back
    // to 0.
    EXPECT_EQ(gm->GetCharacterAdsNumById("003"), 0);
    EXPECT_EQ(gm->GetCharacterAdsNumById("004"), 0);
    EXPECT_EQ(gm->GetCharacterAdsNumById("777"), 0) << "an id in no table";
    EXPECT_TRUE(gm->IsThemeUnLockById("Snow"));
    EXPECT_TRUE(t.log.Contains("skipped malformed entry '003'"));
    EXPECT_TRUE(t.log.Contains("skipped malformed entry 'Mars'"));
    // The store now holds only well-formed entries.
    EXPECT_EQ(t.Saved("CharacterAds").find("-1"), std::string::npos);
    // Loading also rewrites the store, so a bad entry is gone after one start.
    EXPECT_EQ(t.Saved("GameTheme").find("Mars"), std::string::npos);
}

TEST_F(TablesTest, UnlocksAndVideoCountsAreStoredAndSurviveAReload) {
    Make();
    gm->UnLockCharacterById("008");
    gm->AddCharacterAdsNumById("010");
    gm->AddCharacterAdsNumById("010");
    EXPECT_EQ(gm->GetCharacterAdsNumById("010"), 2);
    EXPECT_NE(t.Saved("CharacterAds").find("010,2"), std::string::npos);
    // A count already at the top, as a stored table brings it.
    t.prefs->SetString(GameManager::CHARACTER_ADS_KEY, t.Saved("CharacterAds") + ";011,2147483647");
    // Loading again makes the same manager take in the edited text. 2147483647 is the largest
    // 32-bit signed value, so adding one more would overflow without the cap.
    gm->LoadData();
    gm->AddCharacterAdsNumById("011");
    EXPECT_EQ(gm->GetCharacterAdsNumById("011"), 2147483647) << "the count stops at its top, never wraps";
    // A fresh manager on the same store (the next scene) reads them back.
    t.engine.ClearScene();
    Make();
    EXPECT_TRUE(gm->IsUnLockById("008"));
    EXPECT_EQ(gm->GetCharacterAdsNumById("010"), 2);
    // 001 is unlocked by default and 008 was unlocked before the reload, which makes two.
    EXPECT_EQ(gm->GetUnlockCharacterNum(), 2);
}

TEST_F(TablesTest, AThemeUnlocksItselfOnceTwoOfItsCharactersAre) {
    Make();
    EXPECT_EQ(gm->GetWorldThemeByCharID("007"), E_WorldTheme::Snow);
    // An unknown id gets the default theme instead of an error.
    EXPECT_EQ(gm->GetWorldThemeByCharID("nobody"), E_WorldTheme::Japan);
    gm->UnLockCharacterById("007");
    EXPECT_FALSE(gm->IsThemeUnLockById("Snow"));
    // One unlocked Snow character is not enough, and asking about the theme has left its entry as
    // it was.
    EXPECT_EQ(gm->ThemeData().Get("Snow"), "False");
    gm->UnLockCharacterById("012");
    // The question itself does the work: with 007 and 012 both unlocked, this call finds two Snow
    // characters, answers true and stores the unlock. Code that calls it must expect a write.
    EXPECT_TRUE(gm->IsThemeUnLockById("Snow"));
    EXPECT_NE(t.Saved("GameTheme").find("Snow,True"), std::string::npos) << "the first question stores it";
    // Characters are counted per theme: three are unlocked by now, yet Jungle stays locked.
    EXPECT_FALSE(gm->IsThemeUnLockById("Jungle"));
}

}  // namespace
}  // namespace mr

/*
 * Checks calendar and file-time conversion, seeded random draws and language tables, with objects
 * built inside the test bodies so that nothing carries over between them. The clock cases go from
 * calendar time to milliseconds and back. The language cases load JSON tables, switch between them
 * and read the logger to see what was reported.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/Clock.h"
#include "engine/Localization.h"
#include "engine/Random.h"

#include <nlohmann/json.hpp>

namespace mr {
namespace {

TEST(ClockTest, CivilDatesAndFileTimesRoundTrip) {
    struct Case {
        CivilDateTime t;
        int offset;
    } cases[] = {
        {{{2027, 1, 5}, 0, 0, 0}, 0},       {{{2027, 2, 5}, 23, 59, 59}, 0}, {{{2024, 2, 29}, 12, 0, 0}, 480},
        {{{1999, 12, 31}, 23, 0, 0}, -300}, {{{1970, 1, 1}, 0, 0, 0}, 0},
    };
    for (const auto& c : cases) {
        const int64_t ms = FromCivil(c.t, c.offset);
        const CivilDateTime back = ToCivil(ms, c.offset);
        EXPECT_EQ(back.date, c.t.date);
        EXPECT_EQ(back.hour, c.t.hour);
        EXPECT_EQ(FileTimeToUnixMs(UnixMsToFileTime(ms)), ms);
    }
    // 1970-01-01 in file time: 11644473600 seconds after 1601-01-01.
    EXPECT_EQ(UnixMsToFileTime(0), 116444736000000000ll);
    // A zone offset moves the calendar date across midnight.
    EXPECT_EQ(ToCivil(FromCivil({{2027, 3, 1}, 23, 30, 0}, 0), 60).date, (CivilDate{2027, 3, 2}));
}

TEST(RandomTest, SeedReplaysAndDrawsStayInRange) {
    Random a(123), b(123);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Below(3);
        EXPECT_EQ(v, b.Below(3));
        seen.insert(v);
        const float f = a.Range(0.25f, 1.0f);
        EXPECT_GE(f, 0.25f);
        EXPECT_LE(f, 1.0f);
        // The result is dropped: b has to make the same draws in the same order as a, or the next
        // Below(3) comparison would be out of step.
        b.Range(0.25f, 1.0f);
        const int r = a.Range(1, 4);
        EXPECT_GE(r, 1);
        EXPECT_LT(r, 4);
        b.Range(1, 4);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // Empty ranges give a defined answer: Below(0) is 0 and Range(5, 5) is its lower bound,
    // although the upper bound is otherwise excluded.
    EXPECT_EQ(a.Below(0), 0);
    EXPECT_EQ(a.Range(5, 5), 5);
}

TEST(LocalizationTest, SwitchesLanguageAndReportsMissingKeysOnce) {
    Logger log;
    Localization loc(log);
    ASSERT_TRUE(loc.LoadLanguage("en", R"({"HELLO": "Hello {0}", "ONLY_EN": "x"})"));
    ASSERT_TRUE(loc.LoadLanguage("zh", R"({"HELLO": "你好 {0}"})"));
    EXPECT_FALSE(loc.LoadLanguage("fr", "[1,2]"));
    int switches = 0;
    Connection keep1 = loc.onLanguageChanged.Connect([&] { ++switches; });
    EXPECT_EQ(loc.Format("HELLO", {"Ann"}), "Hello Ann");
    EXPECT_TRUE(loc.SetLanguage("zh"));
    EXPECT_TRUE(loc.IsChinese());
    EXPECT_EQ(loc.Get("HELLO"), "你好 {0}");
    // There is no fallback to English: a key that zh lacks comes back as the key itself. Asking
    // twice must still leave one warning in the log.
    EXPECT_EQ(loc.Get("ONLY_EN"), "ONLY_EN");
    EXPECT_EQ(loc.Get("ONLY_EN"), "ONLY_EN");
    EXPECT_FALSE(loc.SetLanguage("fr"));
    EXPECT_EQ(loc.Language(), "zh");
    EXPECT_EQ(switches, 1);
    int warnings = 0;
    for (const auto& l : log.Lines()) warnings += l.text.find("ONLY_EN") != std::string::npos;
    EXPECT_EQ(warnings, 1);
}

TEST(LocalizationTest, BuiltInTablesHaveTheSameKeysInEveryLanguage) {
    Logger log;
    Localization loc(log);
    loc.LoadBuiltIn();
    ASSERT_TRUE(loc.SetLanguage("en"));
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& [code, json] : BuiltInLanguageTables()) {
        Localization one(log);
        ASSERT_TRUE(one.LoadLanguage(code, json)) << code;
        auto j = nlohmann::json::parse(json);
        for (auto it = j.begin(); it != j.end(); ++it) keys[code].insert(it.key());
    }
    // operator[] below would create an empty set for a missing language, and a loop over an empty
    // set passes without checking a thing.
    ASSERT_TRUE(keys.count("en"));
    ASSERT_TRUE(keys.count("zh"));
    for (const auto& k : keys["en"]) EXPECT_TRUE(keys["zh"].count(k)) << "zh lacks " << k;
    for (const auto& k : keys["zh"]) EXPECT_TRUE(keys["en"].count(k)) << "en lacks " << k;
}

}  // namespace
}  // namespace mr

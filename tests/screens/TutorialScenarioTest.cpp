// The four tutorials played through the headless driver from a new player's install: the merge
// tutorial's hands and what they hold back, the first run's stops and the taps they take, the tap
// hand after them, the mode hints, their stored progress and events, and reloads on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/LevelDataManager.h"
#include "game/GameContext.h"
#include "screens/TutorialManager.h"
#include "services/AnalyticsLog.h"
#include "support/GameSession.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

using Tm = TutorialManager;

// A launch on a new player's install that starts with `seed`, or on a save kept across launches
// (`seed` is then written into it first).
testing::SessionOptions Install(PrefMap seed, PrefMap* save) {
    if (save)
        for (auto& [key, value] : seed) (*save)[key] = value;
    return {.save = save, .seedValues = save ? PrefMap{} : std::move(seed), .warmup = 0, .tutorials = true};
}

struct NewPlayer : testing::GameSession {
    explicit NewPlayer(PrefMap seed = {}, PrefMap* save = nullptr)
        : GameSession(Install(std::move(seed), save)) {}

    // Names of the hands and hints up now.
    std::vector<std::string> Hands() {
        std::vector<std::string> names;
        const auto dump = Dump();
        for (const auto& h : dump["tutorial"]["hands"]) names.push_back(h["name"]);
        return names;
    }
    nlohmann::json Hand() {
        const auto hands = Dump()["tutorial"]["hands"];
        return hands.empty() ? nlohmann::json() : hands[0];
    }
    int Stored(const std::string& key) {
        const std::string v = Get(key);
        return v.empty() ? 0 : std::stoi(v);
    }
    int Events(const std::string& key) { return Ctx().process.Get<AnalyticsLog>().Count(key); }
    const TutorialManager& Tutorials() { return Ctx().Tutorials(); }
    // Waits in small steps until a hand is up; false when none came within `seconds`.
    bool WaitForHand(double seconds = 30) {
        for (double t = 0; t < seconds; t += 0.05) {
            if (!Hands().empty()) return true;
            Do("wait 0.05");
        }
        return false;
    }
    nlohmann::json Runner() { return Dump()["runners"][0]; }
    float TimeScale() { return Dump()["timeScale"]; }
};

// ---------------------------------------------------------------- merge tutorial

TEST(TutorialScenarioTest, TheMergeTutorialLeadsFromThePlayButtonToABuyAndAMergeAndHoldsBackTheRest) {
    PrefMap save;
    {
        NewPlayer p({}, &save);
        // Asked for at the board's start, up 0.1 s later.
        p.Do("wait 0.05");
        EXPECT_TRUE(p.Tutorials().IsShowTutorial());
        EXPECT_TRUE(p.Hands().empty());
        p.Do("wait 0.15");
        ASSERT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandLevel"});
        EXPECT_EQ(p.Hand()["text"], "Tap Play to start your first run!");
        EXPECT_TRUE(p.Hand()["blocking"]);
        // Only the Play button answers: every other button and the board wait.
        EXPECT_EQ(p.Dump()["buttons"], nlohmann::json::array({"ButtonPlayGameLevel"}));
        EXPECT_NE(p.Fails("tap BuyPlaneClick").find("covered by 'TutorialHandLevel'"), std::string::npos);
        p.Fails("tap ButtonCharacter");
        const auto places = p.Dump()["places"];
        p.Do("drag 0 1");
        EXPECT_EQ(p.Dump()["places"], places) << "the unit stays where it was";
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 0);

        p.Do("tap ButtonPlayGameLevel");
        EXPECT_EQ(p.Dump()["state"], "Playing");
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 1);
        EXPECT_EQ(p.Events("TutorialStartRound"), 1);
    }
    {
        // Back on the board (a new launch on the same save): the buy button's turn.
        NewPlayer p({}, &save);
        p.Do("wait 0.15");
        ASSERT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandBuy"});
        EXPECT_EQ(p.Dump()["buttons"], nlohmann::json::array({"BuyPlaneClick"}));
        p.Fails("tap ButtonPlayGameLevel");
        p.Do("tap BuyPlaneClick");
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 2);
        EXPECT_EQ(p.Events("TutorialCoinBuyChar"), 1);
        EXPECT_EQ(p.Dump()["places"][1], nlohmann::json({{"unit", 1}}));
        // The merge hand follows: from one unit of level 1 onto the other; the buttons wait.
        p.Do("wait 0.15");
        ASSERT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandMerge"});
        const auto hand = p.Hand();
        EXPECT_TRUE(hand.contains("dragTo"));
        EXPECT_TRUE(p.Dump()["buttons"].empty());
        p.Fails("tap BuyPlaneClick");
        p.Do("drag 0 1");
        p.Do("wait 0.5");
        EXPECT_EQ(p.Dump()["places"][1], nlohmann::json({{"unit", 2}}));
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 3);
        EXPECT_EQ(p.Events("TutorialMergeChar"), 1);
        EXPECT_EQ(p.Events("tutorial_completion"), 1);
        EXPECT_TRUE(p.Tutorials().IsMergeTutorialEnd());
        EXPECT_TRUE(p.Hands().empty());
    }
    {
        // Over for good: no lesson's hand; the board's hints hold nothing back, every button answers.
        NewPlayer p({}, &save);
        p.Do("wait 1");
        const auto hands = p.Dump()["tutorial"]["hands"];
        EXPECT_LE(hands.size(), 1u);
        for (const auto& h : hands) {
            EXPECT_EQ(h["name"].get<std::string>().rfind("TutorialHint", 0), 0u) << h["name"];
            EXPECT_FALSE(h["blocking"]);
        }
        p.Do("tap BuyPlaneClick");
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 3);
    }
}

TEST(TutorialScenarioTest, APlayButtonPressedBeforeItsHandCameUpLeavesNoHandBehindForTheRun) {
    NewPlayer p;
    p.Do("wait 0.05");
    p.Do("tap ButtonPlayGameLevel");
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 1);
    p.Do("wait 0.3");
    EXPECT_FALSE(p.Tutorials().IsShowTutorial()) << "the first run's taps wait for its own hands";
    const auto before = p.Runner();
    p.Do("touch");
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 0);
    p.Do("wait 0.3");
    const auto after = p.Runner();
    EXPECT_EQ(after["z"], before["z"]) << "no turn: it keeps rolling along +x";
}

TEST(TutorialScenarioTest, AReloadInTheMiddleOfTheMergeTutorialBringsBackTheStepNotYetDone) {
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "1"}});
    p.Do("wait 0.15");
    p.Do("tap BuyPlaneClick");
    p.Do("reload");
    p.Do("wait 0.15");
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandMerge"});
    EXPECT_EQ(p.Events("TutorialCoinBuyChar"), 1) << "a step is reported once";
}

TEST(TutorialScenarioTest, ABuyHandThePlayerCannotFollowHoldsNothingBack) {
    // No coins for the unit: the hand still points at the buy button, but nothing is blocked.
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "1"}, {"QIM_PLAYER_COIN", "0"}});
    p.Do("wait 0.15");
    ASSERT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandBuy"});
    EXPECT_FALSE(p.Hand()["blocking"]);
    p.Do("tap ButtonPlayGameLevel");
    EXPECT_EQ(p.Dump()["state"], "Playing");
}

TEST(TutorialScenarioTest, ProgressBeyondTheLastStepShowsNothingAndAHideWithoutAHandStoresNothing) {
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "7"},
                        {Tm::KEY_TUTORIAL_GAME_STEP, "9"},
                        {Tm::KEY_TUTORIAL_SELL, "1"},
                        {Tm::KEY_TUTORIAL_BOOST, "1"}});
    p.Do("wait 0.3");
    EXPECT_TRUE(p.Tutorials().IsMergeTutorialEnd());
    EXPECT_TRUE(p.Tutorials().IsGameTutorialEnd());
    EXPECT_TRUE(p.Hands().empty());
    // The Play button hides the merge hand; none is up, so nothing is completed.
    p.Do("tap ButtonPlayGameLevel");
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_MERGE_STEP), 7);
    EXPECT_EQ(p.Events("TutorialStartRound"), 0);
    // No lesson comes up; only the first level's tap hand may, where a turn is due.
    for (int i = 0; i < 30; ++i) {
        for (const std::string& hand : p.Hands()) EXPECT_EQ(hand, "TutorialHandTap");
        p.Do("wait 0.1");
    }
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 9);
}

// ---------------------------------------------------------------- game tutorial

// The first run's stops: score at the stop (its step end counted), and the runner's next way
// after the accepted tap (+x or +z).
TEST(TutorialScenarioTest, TheFirstRunStopsFourTimesFrozenAndGoesOnOnlyWithATapTheHandTakes) {
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"}});
    p.Do("wait 0.2");
    p.Do("tap ButtonPlayGameLevel");
    const struct {
        int score;
        const char* hand;
        const char* text;
    } stops[] = {{4, "TutorialHandTurn1", "Tap anywhere to turn!"},
                 {10, "TutorialHandTurn2", "Tap again to turn back"},
                 {14, "TutorialHandTurn3", "A trap ahead! Tap to steer around it"},
                 {17, "TutorialHandTurn4", "Tap to pick up the helper"}};
    int step = 0;
    for (const auto& stop : stops) {
        SCOPED_TRACE(stop.hand);
        // Between the stops a tap does not turn the runner.
        const auto before = p.Runner();
        p.Do("touch");
        ASSERT_TRUE(p.WaitForHand());
        EXPECT_EQ(p.Hands(), std::vector<std::string>{stop.hand});
        EXPECT_EQ(p.Hand()["text"], stop.text);
        EXPECT_EQ(p.Dump()["score"], stop.score);
        EXPECT_EQ(p.TimeScale(), 0);
        const auto at = p.Runner();
        EXPECT_TRUE(at["x"] == before["x"] || at["z"] == before["z"]) << "no turn on the way";
        // A tap within 0.1 s of real time does nothing: still frozen, still stopped.
        p.Do("touch");
        EXPECT_EQ(p.Hands(), std::vector<std::string>{stop.hand});
        EXPECT_EQ(p.TimeScale(), 0);
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), step);
        // Frozen for as long as the player waits.
        const double frozen = p.Dump()["gameTime"];
        p.Do("wait 1");
        EXPECT_EQ(p.Dump()["gameTime"], frozen);
        EXPECT_EQ(p.Runner(), at);
        // The tap the hand asks for: the game goes on, turned.
        p.Do("touch");
        ++step;
        EXPECT_TRUE(p.Hands().empty());
        EXPECT_EQ(p.TimeScale(), 1);
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), step);
        EXPECT_EQ(p.Events("TutorialGameStep_" + std::to_string(step)), 1);
        p.Do("wait 0.5");
        const auto after = p.Runner();
        const bool wentX = after["x"] != at["x"], wentZ = after["z"] != at["z"];
        const bool cameX = at["x"] != before["x"];
        EXPECT_TRUE(wentX != wentZ);
        EXPECT_NE(wentX, cameX) << "the accepted tap turns the runner";
    }
    EXPECT_TRUE(p.Tutorials().IsGameTutorialEnd());
    EXPECT_EQ(p.Dump()["helpers"], 1) << "the last turn takes the helper";
}

TEST(TutorialScenarioTest,
     AReloadInTheMiddleOfTheGameTutorialKeepsTheStepsDoneAndTheNextRunShowsTheNextHand) {
    PrefMap save;
    {
        NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"}}, &save);
        p.Do("wait 0.2");
        p.Do("tap ButtonPlayGameLevel");
        ASSERT_TRUE(p.WaitForHand());
        p.Do("wait 0.2");
        p.Do("touch");
        ASSERT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 1);
        ASSERT_TRUE(p.WaitForHand());
        // Gone in the middle of the second stop, frozen.
        p.Do("reload");
        EXPECT_EQ(p.TimeScale(), 1) << "a new scene is not frozen";
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 1);
    }
    NewPlayer p({}, &save);
    p.Do("wait 0.2");
    p.Do("tap ButtonPlayGameLevel");
    ASSERT_TRUE(p.WaitForHand());
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandTurn2"});
    EXPECT_EQ(p.Dump()["score"], 4) << "the stops count the run's own step ends";
}

TEST(TutorialScenarioTest, APlayerPastTheFirstLevelNeverSeesTheGameTutorial) {
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"}, {LevelDataManager::KEY_GAME_LEVEL, "2"}});
    EXPECT_TRUE(p.Tutorials().IsGameTutorialEnd());
    p.Do("wait 0.2");
    p.Do("tap ButtonPlayGameLevel");
    for (int i = 0; i < 40 && p.Dump()["state"] == "Playing"; ++i) {
        EXPECT_TRUE(p.Hands().empty());
        EXPECT_EQ(p.TimeScale(), 1);
        p.Do("wait 0.1");
    }
    EXPECT_GT(p.Dump()["score"], 4) << "it ran past the first stop";
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 0);
}

TEST(TutorialScenarioTest, OnceItsLessonsAreOverTheFirstRunHoldsForATapWhereATurnIsDue) {
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"}});
    p.Do("wait 0.2");
    p.Do("tap ButtonPlayGameLevel");
    for (int stop = 0; stop < 4; ++stop) {
        ASSERT_TRUE(p.WaitForHand());
        p.Do("wait 0.2");
        p.Do("touch");
    }
    ASSERT_TRUE(p.Tutorials().IsGameTutorialEnd());
    // Without taps the runner soon faces the field's edge: the tap hand comes up there.
    ASSERT_TRUE(p.WaitForHand());
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandTap"});
    EXPECT_EQ(p.Hand()["text"], "Tap now to turn!");
    EXPECT_EQ(p.TimeScale(), 0);
    const auto at = p.Runner();
    p.Do("wait 1");
    EXPECT_EQ(p.Runner(), at);
    // The tap hand counts a tap at once.
    p.Do("touch");
    EXPECT_TRUE(p.Hands().empty());
    EXPECT_EQ(p.TimeScale(), 1);
    p.Do("wait 0.5");
    EXPECT_TRUE(p.Runner()["alive"]);
    EXPECT_NE(p.Runner(), at) << "it goes on";
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 4) << "the tap hand stores nothing";
}

TEST(TutorialScenarioTest, EveryLaterRunAtTheFirstLevelHoldsForATapWhereATurnIsDue) {
    // Through the lessons in an earlier run (the stored progress says so): a player who has not
    // won the first level yet gets the tap hand in each run of it, however often they play it.
    PrefMap save;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"}, {Tm::KEY_TUTORIAL_GAME_STEP, "4"}}, &save);
        p.Do("wait 0.2");
        p.Do("tap ButtonPlayGameLevel");
        // Untouched, the runner soon faces the field's edge: the tap hand holds it there.
        ASSERT_TRUE(p.WaitForHand());
        EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandTap"});
        EXPECT_EQ(p.TimeScale(), 0);
        const auto at = p.Runner();
        p.Do("wait 1");
        EXPECT_EQ(p.Runner(), at) << "it waits as long as the player does";
        p.Do("touch");
        EXPECT_TRUE(p.Hands().empty());
        EXPECT_EQ(p.TimeScale(), 1);
        p.Do("wait 0.5");
        EXPECT_TRUE(p.Runner()["alive"]);
        EXPECT_NE(p.Runner(), at) << "it goes on, turned";
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_GAME_STEP), 4) << "the tap hand stores nothing";
        // The run ends as a lost one does, and the next one starts from the board.
        p.Do("reload");
    }
}

TEST(TutorialScenarioTest, AtTheFirstLevelAHopperIsTurnedAtEveryStepEndAndNoHandComesUp) {
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"},
                        {Tm::KEY_TUTORIAL_GAME_STEP, "4"},
                        {"QIM_CURRENT_CHARACTER", "006"}});
    p.Do("wait 0.2");
    p.Do("tap ButtonPlayGameLevel");
    ASSERT_EQ(p.Runner()["kind"], "JUMP");
    // Each step goes the other way from the one before it.
    std::vector<std::pair<int, int>> cells;
    for (int i = 0; i < 400 && cells.size() < 6 && p.Dump()["state"] == "Playing"; ++i) {
        EXPECT_TRUE(p.Hands().empty());
        const auto r = p.Runner();
        const std::pair<int, int> cell{r["x"].get<int>(), r["z"].get<int>()};
        if (r["alive"] && (cells.empty() || cells.back() != cell)) cells.push_back(cell);
        p.Do("wait 0.0166667");
    }
    ASSERT_GE(cells.size(), 4u);
    for (size_t i = 2; i < cells.size(); ++i) {
        const bool wentX = cells[i].first != cells[i - 1].first;
        const bool cameX = cells[i - 1].first != cells[i - 2].first;
        EXPECT_NE(wentX, cameX) << "step " << i;
    }
}

// ---------------------------------------------------------------- mode hints

TEST(TutorialScenarioTest, TheModeHintsComeOnceTheirModeIsOpenOneAtATimeAndGoForGoodWhenItIsPlayed) {
    // The hands up as the board starts, after the first hint's turn, and once every hint has had
    // its turn (the first one keeps pointing, without its text).
    const struct {
        int level;
        std::vector<std::string> first, second, last;
    } cases[] = {{2, {}, {}, {}},
                 {3, {"TutorialHintBattle"}, {"TutorialHintBattle"}, {"TutorialHintBattle"}},
                 {4, {"TutorialHintBattle"}, {"TutorialHintBattle"}, {"TutorialHintBattle"}},
                 {5, {"TutorialHintEndless"}, {"TutorialHintBattle"}, {"TutorialHintEndless"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"},
                            {LevelDataManager::KEY_GAME_LEVEL, std::to_string(c.level)},
                            {Tm::KEY_TUTORIAL_SELL, "1"},
                            {Tm::KEY_TUTORIAL_BOOST, "1"}});
        p.Do("wait 0.1");
        EXPECT_TRUE(p.Hands().empty()) << "0.15 s after the board starts";
        EXPECT_EQ(p.Events("level_achieved"), c.level >= 5 ? 1 : 0) << "sent when asked for";
        EXPECT_EQ(p.Events("achievement_unlocked"), c.level >= 3 ? 1 : 0);
        p.Do("wait 0.1");
        EXPECT_EQ(p.Hands(), c.first);
        // Hints hold nothing back; their texts go after a few seconds, the hands stay.
        auto dump = p.Dump();
        for (const auto& h : dump["tutorial"]["hands"]) {
            EXPECT_FALSE(h["blocking"]);
            EXPECT_TRUE(h["textShown"]);
        }
        p.Do("wait 7");
        EXPECT_EQ(p.Hands(), c.second);
        p.Do("wait 7");
        dump = p.Dump();
        EXPECT_EQ(p.Hands(), c.last);
        for (const auto& h : dump["tutorial"]["hands"]) EXPECT_FALSE(h["textShown"]);
    }
    PrefMap save;
    {
        NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "3"},
                            {LevelDataManager::KEY_GAME_LEVEL, "5"},
                            {Tm::KEY_TUTORIAL_SELL, "1"},
                            {Tm::KEY_TUTORIAL_BOOST, "1"}},
                    &save);
        p.Do("wait 0.3");
        p.Do("tap ButtonPlayEndless");
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_ENDLESS), 1);
        EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_BATTLE), 0);
    }
    NewPlayer p({}, &save);
    p.Do("wait 0.3");
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHintBattle"});
    EXPECT_EQ(p.Events("level_achieved"), 0);
    p.Do("tap ButtonPlayBattle");
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_BATTLE), 1);
    EXPECT_TRUE(p.Hands().empty());
}

// ---------------------------------------------------------------- the board's one-time hints

// A player past every lesson and hint but the one-time hints in `unseen`.
PrefMap PastLessons(std::vector<const char*> unseen, PrefMap more = {}) {
    PrefMap m = testing::TutorialsDone();
    for (const char* key : unseen) m.erase(key);
    for (auto& [k, v] : more) m[k] = v;
    return m;
}

bool Overlap(const nlohmann::json& a, const ui::Rect& b) {
    const float x = a["x"], y = a["y"], w = a["w"], h = a["h"];
    return x < b.x + b.w && b.x < x + w && y < b.y + b.h && b.y < y + h;
}

// The top bar's panels and labels, as a tap would find them.
ui::Rect TopBarArea(GameContext& ctx) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const char* name : {"levelpanel", "coinPill", "incomeLabel", "gemPill"}) {
        const auto r = ctx.ui->TapTarget(name);
        EXPECT_TRUE(r) << name;
        if (!r) continue;
        x0 = std::min(x0, r->x);
        y0 = std::min(y0, r->y);
        x1 = std::max(x1, r->x + r->w);
        y1 = std::max(y1, r->y + r->h);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The hand up now is `name`, and it neither holds input, freezes the game, nor hides the buy button
// or the top bar.
void ExpectHintClearOfTheBoard(NewPlayer& p, const std::string& name) {
    const auto dump = p.Dump();
    ASSERT_EQ(dump["tutorial"]["hands"].size(), 1u);
    const auto hand = dump["tutorial"]["hands"][0];
    EXPECT_EQ(hand["name"], name);
    EXPECT_FALSE(hand["blocking"]);
    EXPECT_TRUE(hand["textShown"]);
    EXPECT_EQ(dump["timeScale"], 1.0);
    const auto buttons = dump["buttons"];
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), "BuyPlaneClick"), buttons.end());
    const auto buy = p.Ctx().ui->TapTarget("BuyPlaneClick");
    ASSERT_TRUE(buy);
    const ui::Rect top = TopBarArea(p.Ctx());
    for (const char* part : {"bubbleRect", "handRect"}) {
        SCOPED_TRACE(part);
        ASSERT_TRUE(hand.contains(part));
        EXPECT_FALSE(Overlap(hand[part], *buy)) << hand[part];
        EXPECT_FALSE(Overlap(hand[part], top)) << hand[part];
    }
}

TEST(TutorialScenarioTest, EachBoardHintComesTheFirstTimeItsActionCanBeDoneOnceAndNeverAfterAReload) {
    const struct {
        const char* key;
        const char* hand;
        const char* text;
        PrefMap seed;                   // what the board starts with: the action cannot be done yet
        std::vector<std::string> then;  // what makes it possible
        double within;                  // seconds it may take to come after that
    } cases[] = {
        {Tm::KEY_TUTORIAL_SELL,
         "TutorialHintSell",
         "Drag a unit here to sell it for coins",
         {{"QIM_LIST_PLANES", R"({"listPlanes":[],"listBoxes":[]})"}, {"QIM_PLAYER_COIN", "500"}},
         {"tap BuyPlaneClick"},
         0.2},
        {Tm::KEY_TUTORIAL_GIFT_BOX,
         "TutorialHintGiftBox",
         "A gift box! Tap it to open it",
         {},
         {"wait 28"},
         4},
        {Tm::KEY_TUTORIAL_BOOST,
         "TutorialHintBoost",
         "Boost: double coins for a while",
         {{"QIM_PLAYER_GEM", "0"}},
         {"set QIM_PLAYER_GEM 10"},
         0.2},
        {Tm::KEY_TUTORIAL_SKILL,
         "TutorialHintSkill",
         "A skill point! Spend it in Skills",
         {{"QIM_SKILL_POINT", "0"}},
         {"set QIM_SKILL_POINT 1"},
         0.2},
        {Tm::KEY_TUTORIAL_TICKET,
         "TutorialHintTicket",
         "No plays left? Watch a video for more",
         {{LevelDataManager::KEY_GAME_LEVEL, "5"}},
         {"set ENDLESS_PLAY_NUM 0"},
         0.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hand);
        PrefMap save;
        {
            NewPlayer p(PastLessons({c.key}, c.seed), &save);
            // No video to watch, so the boosts' hint waits for gems and the tickets' stays away.
            p.Do(std::string("ad ") + (c.key == Tm::KEY_TUTORIAL_TICKET ? "success" : "none"));
            p.Do("wait 2");
            EXPECT_TRUE(p.Hands().empty()) << "nothing to explain yet";
            EXPECT_EQ(p.Stored(c.key), 0);
            for (const auto& line : c.then) p.Do(line);
            ASSERT_TRUE(p.WaitForHand(c.within));
            ExpectHintClearOfTheBoard(p, c.hand);
            EXPECT_EQ(p.Hand()["text"], c.text);
            EXPECT_EQ(p.Stored(c.key), 1) << "seen once it is up";
            // Its turn over (or its target gone), it does not come back while the action is there.
            p.Do("wait " + std::to_string(Tm::HINT_TURN_SECONDS + 0.2));
            EXPECT_TRUE(p.Hands().empty());
            for (const auto& line : c.then) p.Do(line);
            p.Do("wait 2");
            EXPECT_TRUE(p.Hands().empty());
        }
        NewPlayer p({}, &save);
        p.Do(std::string("ad ") + (c.key == Tm::KEY_TUTORIAL_TICKET ? "success" : "none"));
        p.Do("wait 2");  // the loading picture fades off the board first
        for (const auto& line : c.then) p.Do(line);
        p.Do("wait 3");
        EXPECT_TRUE(p.Hands().empty()) << "seen before the reload";
    }
}

TEST(TutorialScenarioTest, BoardHintsDueTogetherTakeTurnsOneHandAtATimeAfterTheLessons) {
    // The buy lesson is up; selling, boosts, skills and both modes could be explained already.
    NewPlayer p(PrefMap{{Tm::KEY_TUTORIAL_MERGE_STEP, "1"},
                        {Tm::KEY_TUTORIAL_GAME_STEP, "4"},
                        {LevelDataManager::KEY_GAME_LEVEL, "5"},
                        {"QIM_SKILL_POINT", "1"},
                        {"QIM_PLAYER_GEM", "20"},
                        {Tm::KEY_TUTORIAL_GIFT_BOX, "1"},
                        {Tm::KEY_TUTORIAL_TICKET, "1"}});
    p.Do("ad none");
    p.Do("wait 1");
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandBuy"}) << "the lesson has the board to itself";
    p.Do("wait 2");
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandBuy"});
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_SELL), 0);
    p.Do("tap BuyPlaneClick");
    p.Do("wait 0.15");
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHandMerge"});
    p.Do("drag 0 1");
    p.Do("wait 0.6");
    // The new unit's dialog goes first; the hints wait behind it.
    ASSERT_TRUE(p.DialogOpen("tipNewPlane"));
    EXPECT_TRUE(p.Hands().empty());
    p.Do("tap ButtonCloseNewPlaneTip");
    // Then the hints, in turn: never two hands, each once.
    std::vector<std::string> order;
    for (double t = 0; t < 45; t += 0.1) {
        const auto hands = p.Hands();
        ASSERT_LE(hands.size(), 1u) << "at " << t << " s";
        if (!hands.empty() && (order.empty() || order.back() != hands[0])) order.push_back(hands[0]);
        p.Do("wait 0.1");
    }
    // The Endless hint keeps pointing once every hint has had its turn.
    EXPECT_EQ(order,
              (std::vector<std::string>{"TutorialHintEndless", "TutorialHintBattle", "TutorialHintSell",
                                        "TutorialHintBoost", "TutorialHintSkill", "TutorialHintEndless"}));
    for (const char* key : {Tm::KEY_TUTORIAL_SELL, Tm::KEY_TUTORIAL_BOOST, Tm::KEY_TUTORIAL_SKILL})
        EXPECT_EQ(p.Stored(key), 1) << key;
}

TEST(TutorialScenarioTest, ABoardHintWaitsWhileADialogIsOverTheBoard) {
    NewPlayer p(PastLessons({Tm::KEY_TUTORIAL_SKILL}, {{"QIM_SKILL_POINT", "0"}}));
    p.Do("wait 0.5");
    p.Do("tap ButtonSpeed2X");
    ASSERT_TRUE(p.DialogOpen("speedUpPanel"));
    p.Do("set QIM_SKILL_POINT 1");
    p.Do("wait 2");
    EXPECT_TRUE(p.Hands().empty());
    EXPECT_EQ(p.Stored(Tm::KEY_TUTORIAL_SKILL), 0) << "not seen while hidden";
    p.Do("tap HideSpeedUpPanel");
    ASSERT_TRUE(p.WaitForHand(1));
    EXPECT_EQ(p.Hands(), std::vector<std::string>{"TutorialHintSkill"});
}

}  // namespace
}  // namespace mr

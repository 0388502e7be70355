// What a player learns at the start and the end of a run, through the headless driver: the runner
// stands until the field is fully shown and a ready beat has passed; the end card says why the run
// ended (the fall, the named trap, the thorns, the finish with its followers) and, in a Battle, who
// won with both scores and the star it gave or took; a rival of the player's own character is told
// apart by its tint.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "gfx/Canvas.h"
#include "runner/EndPanel.h"
#include "runner/FieldObjects.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/RunnerBot.h"
#include "runner/RunnerLook.h"
#include "runner/TrapController.h"
#include "support/GameSession.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {
namespace {

constexpr const char* FRAME = "wait 0.0166667";
constexpr uint64_t TWIN_SEED = 5, OTHER_SEED = 1;

struct ResultGame : testing::GameSession {
    explicit ResultGame(PrefMap values = {}, uint64_t seed = 11)
        : GameSession({.seedValues = std::move(values), .seed = seed}) {}
    GameManager& Gm() { return *Ctx().gameManager; }
    PlayerController& Player() { return *PlayerRunner(Gm().Run()); }
    PlayerController* Rival() { return RivalRunner(Gm().Run()); }
    GroundManager& Ground() { return *As<GroundManager>(Gm().Screens().ground); }
    EndPanel& End() { return *As<EndPanel>(Gm().Screens().endPanel); }
    GamePanel& Hud() { return *As<GamePanel>(Gm().Screens().gamePanel); }
    template <class F>
    bool WaitFor(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Do(FRAME);
        return done();
    }
    // Puts `thing` on the tile runner `r` steps onto after the step in progress.
    Node* PutAhead(PlayerController& r, TileThing thing, TrapType trap = TrapType::DEFAULT_TRAP) {
        const Vec3 cell = r.StepTarget() + r.NextMove();
        return Ground().PutOnTile(thing, static_cast<int>(std::lround(cell.x)),
                                  static_cast<int>(std::lround(cell.z)), trap);
    }
    // Taps a mode's button and waits until the runner goes, then for `settle`.
    void StartRun(const char* button, const char* settle = FRAME) {
        Do(std::string("tap ") + button);
        UntilRunnersGo();
        Do(settle);
    }
    // Taps Battle and waits until its count lets the runners go.
    bool StartBattle() {
        Do("tap ButtonPlayBattle");
        return WaitFor([&] { return Gm().GetGameState() == GameState::Playing; }, 7);
    }
    // Opens a hole on the tile runner `r` steps onto after the step in progress.
    bool HoleAhead(PlayerController& r) { return PutAhead(r, TileThing::Hidden) != nullptr; }
    // Frames until the end card is up, for at most `seconds`.
    bool UntilCard(double seconds) {
        return WaitFor([&] { return DialogOpen("EndPanel"); }, seconds);
    }
};

bool Same(const gfx::Color& a, const gfx::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

PrefMap AtLevel(int level) {
    return {{LevelDataManager::KEY_GAME_LEVEL, std::to_string(level)}};
}

// ---------------------------------------------------------------- a fair start

TEST(RunResultScenarioTest, AnUntouchedRunnerStandsUntilTheFieldIsShownAndTheReadyBeatHasPassed) {
    ResultGame g(AtLevel(8));
    g.Do("tap ButtonPlayGameLevel");
    PlayerController& p = g.Player();
    const Vec3 start = p.WorldPosition();
    ASSERT_TRUE(g.Dump()["fadeCovering"]) << "a run starts under the loading picture";
    // Game seconds from the tap: when the picture has gone, and when the runner first moves.
    auto now = [&] { return g.Ctx().engine.Time().gameTime; };
    const double tapped = now();
    double shown = -1, first = -1;
    while (now() - tapped < 4) {
        const nlohmann::json d = g.Dump();
        if (shown < 0 && !d["fadeCovering"].get<bool>()) shown = now();
        if (p.startRun || p.Moving()) {
            first = now();
            break;
        }
        EXPECT_TRUE(d["runnersHeld"]);
        EXPECT_EQ(p.WorldPosition(), start);
        g.Do("touch");  // a tap while it waits changes nothing
    }
    ASSERT_GT(shown - tapped, 0.1) << "the picture fades over a few frames";
    ASSERT_GE(first, 0) << "the runner goes in the end";
    EXPECT_GE(first - shown, GameManager::READY_BEAT - 0.05) << "the ready beat follows the fade";
    EXPECT_LE(first - shown, GameManager::READY_BEAT + 0.07) << "and no more";
    EXPECT_EQ(p.turns, 0) << "taps while it waited turned nothing";
    EXPECT_FALSE(g.Dump()["runnersHeld"]);
    // From there it steps as before, and the first step comes from the start tile.
    ASSERT_TRUE(g.WaitFor([&] { return p.Moving(); }, 0.2));
    EXPECT_EQ(p.currentPosition, start);
}

TEST(RunResultScenarioTest, APauseDuringTheReadyBeatHoldsItAndTheResumeCountStillWorks) {
    ResultGame g(AtLevel(6));
    g.Do("tap ButtonPlayEndless");
    ASSERT_TRUE(g.WaitFor([&] { return !g.Dump()["fadeCovering"].get<bool>(); }, 2));
    ASSERT_TRUE(g.Dump()["runnersHeld"]);
    g.Do("tap BtnPause");
    g.Do("wait 2");
    EXPECT_TRUE(g.Dump()["runnersHeld"]) << "the beat runs on game time, which the pause stops";
    EXPECT_FALSE(g.Player().startRun);
    g.Do("tap BtnUnPause");
    g.Do("wait 2.5");
    EXPECT_TRUE(g.Dump()["runnersHeld"]) << "still counting 3, 2, 1";
    ASSERT_TRUE(g.WaitFor([&] { return g.Player().startRun; }, 2)) << "after the count, the rest of the beat";
    EXPECT_FALSE(g.Dump()["runnersHeld"]);
}

// ---------------------------------------------------------------- why a run ended

TEST(RunResultScenarioTest, EveryDeathNamesItsCauseOnTheEndCard) {
    struct Case {
        const char* what;
        TileThing thing;
        TrapType trap;
        float thornSpeed;  // seconds of a thorn's rise (THORNS_TRAP, JET_TRAP)
        const char* cause;
        const char* trapName;  // the dump's name, for a trap
        const char* key;
    };
    const Case cases[] = {
        {"hole", TileThing::Hidden, TrapType::DEFAULT_TRAP, 0, "hole", nullptr, "LABEL_End_Hole"},
        {"thorns", TileThing::Trap, TrapType::THORNS_TRAP, 0.05f, "thorns", nullptr, "LABEL_End_Thorns"},
        {"trap tile", TileThing::Trap, TrapType::DEFAULT_TRAP, 0, "trap", "DEFAULT_TRAP",
         "LABEL_End_Trap_DEFAULT_TRAP"},
        {"sunk block", TileThing::Trap, TrapType::MOVING_TRAP, 0, "trap", "MOVING_TRAP",
         "LABEL_End_Trap_MOVING_TRAP"},
        {"spike trap", TileThing::Trap, TrapType::THORNS_TRAP, 50, "trap", "THORNS_TRAP",
         "LABEL_End_Trap_THORNS_TRAP"},
        {"water", TileThing::Trap, TrapType::WATER_TRAP, 0, "trap", "WATER_TRAP",
         "LABEL_End_Trap_WATER_TRAP"},
        {"fire", TileThing::Trap, TrapType::FIRE_TRAP, 0, "trap", "FIRE_TRAP", "LABEL_End_Trap_FIRE_TRAP"},
        {"neon", TileThing::Trap, TrapType::NEONLIGHT_TRAP, 0, "trap", "NEONLIGHT_TRAP",
         "LABEL_End_Trap_NEONLIGHT_TRAP"},
        {"jet", TileThing::Trap, TrapType::JET_TRAP, 50, "trap", "JET_TRAP", "LABEL_End_Trap_JET_TRAP"},
        {"ghost fire", TileThing::Trap, TrapType::GUIHUO_TRAP, 0, "trap", "GUIHUO_TRAP",
         "LABEL_End_Trap_GUIHUO_TRAP"},
        {"tornado", TileThing::Trap, TrapType::TRNADO_TRAP, 0, "trap", "TRNADO_TRAP",
         "LABEL_End_Trap_TRNADO_TRAP"},
        {"cash box", TileThing::Trap, TrapType::CASHBOX_TRAP, 0, "trap", "CASHBOX_TRAP",
         "LABEL_End_Trap_CASHBOX_TRAP"},
        {"TNT", TileThing::Trap, TrapType::TNTGROUND_TRAP, 0, "trap", "TNTGROUND_TRAP",
         "LABEL_End_Trap_TNTGROUND_TRAP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResultGame g(AtLevel(9));
        g.StartRun("ButtonPlayGameLevel");
        PlayerController& p = g.Player();
        Node* put = g.PutAhead(p, c.thing, c.trap);
        ASSERT_NE(put, nullptr);
        if (auto* trap = As<TrapController>(put); trap && c.thornSpeed > 0)
            trap->thornMovingSpeed = c.thornSpeed;
        EXPECT_TRUE(g.Dump()["endCause"].is_null()) << "nothing is said while the run goes on";
        ASSERT_TRUE(g.WaitFor([&] { return p.isDie; }, 2));
        ASSERT_TRUE(g.UntilCard(1));
        const nlohmann::json cause = g.Dump()["endCause"];
        // A jet's spikes fire on their own clock: landing while they are up is a thorn death.
        const bool thornsInstead = c.trap == TrapType::JET_TRAP && cause.value("cause", "") == "thorns";
        const std::string key = thornsInstead ? "LABEL_End_Thorns" : c.key;
        if (!thornsInstead) {
            EXPECT_EQ(cause.value("cause", ""), c.cause) << cause.dump();
            EXPECT_EQ(cause.value("trap", ""), c.trapName ? c.trapName : "") << cause.dump();
        }
        EXPECT_EQ(cause.value("side", ""), "player");
        const ui::WidgetView line = g.End().Shown().causeLabel;
        EXPECT_TRUE(line.visible);
        EXPECT_EQ(line.key, key);
        EXPECT_EQ(line.text, g.Ctx().loc.Get(key));
        EXPECT_NE(line.text, key) << "an English text";
    }
}

TEST(RunResultScenarioTest, ARunEndedFromTheReviveOfferNamesTheDeathItWasOfferedFor) {
    // Skipped, or let run out: the card names the fall the offer came after.
    for (const char* way : {"skip", "timeout"}) {
        SCOPED_TRACE(way);
        ResultGame g(AtLevel(6));
        g.StartRun("ButtonPlayEndless");
        g.Ctx().scoreManager->SetScore(130);  // past the score a revive needs
        ASSERT_TRUE(g.HoleAhead(g.Player()));
        ASSERT_TRUE(g.WaitFor([&] { return g.DialogOpen("RevivePanel"); }, 2));
        if (std::string(way) == "skip") g.Do("tap BtnSkip");
        ASSERT_TRUE(g.UntilCard(8));
        EXPECT_EQ(g.Dump()["endCause"]["cause"], "hole");
        EXPECT_EQ(g.End().Shown().causeLabel.key, "LABEL_End_Hole");
    }
}

TEST(RunResultScenarioTest, TheEdgeOfTheFieldIsNamedAsSuch) {
    // Past the first level, whose tap hand would hold an untouched runner at the edge.
    ResultGame g(AtLevel(2));
    g.Do("tap ButtonPlayGameLevel");
    ASSERT_TRUE(g.UntilCard(14)) << "untouched, it rolls off";
    EXPECT_EQ(g.Dump()["endCause"]["cause"], "edge");
    EXPECT_EQ(g.End().Shown().causeLabel.key, "LABEL_End_Edge");
    EXPECT_EQ(g.Dump()["runners"][0]["death"], "fall") << "the runner's own death stays a fall";
}

TEST(RunResultScenarioTest, AFinishSaysHowManyFollowersCameAlong) {
    ResultGame g;
    RunnerBot pilot{g.Ctx(), {0, 6, 1}};
    g.StartRun("ButtonPlayGameLevel", "wait 0.4");
    // Two helpers join, as two picked up on the field would.
    g.Gm().AddPlayFollower("002", false);
    g.Gm().AddPlayFollower("003", false);
    for (int i = 0; i < 30 * 60 && !g.Gm().Run().levelSuccess; ++i) g.Do(pilot.TapNow() ? "touch" : FRAME);
    ASSERT_TRUE(g.Gm().Run().levelSuccess);
    ASSERT_TRUE(g.UntilCard(2.2));
    const int followers = static_cast<int>(g.Gm().Run().followers.size());
    EXPECT_GE(followers, 2) << "followers never die on the field (the pilot may pick up more)";
    const nlohmann::json cause = g.Dump()["endCause"];
    EXPECT_EQ(cause["cause"], "finish");
    EXPECT_EQ(cause["followers"], followers);
    const ui::WidgetView line = g.End().Shown().causeLabel;
    const char* key = followers == 0   ? "LABEL_End_Finish_Alone"
                      : followers == 1 ? "LABEL_End_Finish_One"
                                       : "LABEL_End_Finish_Many";
    EXPECT_EQ(line.key, key);
    if (followers > 1) {
        EXPECT_NE(line.text.find(std::to_string(followers)), std::string::npos);
    }
    // The finish texts for each count, in both languages.
    for (const char* lang : {"en", "zh"}) {
        g.Ctx().loc.SetLanguage(lang);
        for (const char* k : {"LABEL_End_Finish_Alone", "LABEL_End_Finish_One", "LABEL_End_Finish_Many"})
            EXPECT_NE(g.Ctx().loc.Get(k), k) << lang;
        EXPECT_NE(g.Ctx().loc.Get("LABEL_End_Finish_Many").find("XXX"), std::string::npos) << lang;
    }
}

TEST(RunResultScenarioTest, EveryCauseHasATextOfItsOwnInBothLanguagesThatFitsTheCard) {
    ResultGame g;
    std::vector<RunEndCause> causes;
    using Kind = RunEndCause::Kind;
    for (Kind k : {Kind::Edge, Kind::Hole, Kind::Thorns}) causes.push_back({k});
    for (int t = 0; t <= static_cast<int>(TrapType::TNTGROUND_TRAP); ++t) causes.push_back({Kind::Trap, t});
    causes.push_back({Kind::Finish, -1, true});
    for (const RunEndCause& c : causes) {
        const std::string key = EndPanel::CauseKey(c);
        ASSERT_FALSE(key.empty()) << RunEndKindName(c.kind);
        g.Ctx().loc.SetLanguage("en");
        const std::string en = g.Ctx().loc.Get(key);
        g.Ctx().loc.SetLanguage("zh");
        const std::string zh = g.Ctx().loc.Get(key);
        EXPECT_NE(en, key);
        EXPECT_NE(zh, key);
        EXPECT_NE(zh, en) << key;
    }
    EXPECT_EQ(EndPanel::CauseKey({}), "") << "a run left from the pause says nothing";

    // Every cause, also as the rival's, fits the card's line unsqueezed in both languages; so do
    // the Battle's titles and star changes.
    const EndPanel& end = g.End();
    const ui::WidgetView line = end.Shown().causeLabel;
    for (const char* lang : {"en", "zh"}) {
        g.Ctx().loc.SetLanguage(lang);
        const Localization& loc = g.Ctx().loc;
        for (const RunEndCause& c : causes) {
            const std::string text = loc.Get(EndPanel::CauseKey(c));
            std::string rival = loc.Get("LABEL_End_RivalOut");
            rival.replace(rival.find("XXX"), 3, text);
            // A rival's finish is said in its own words, never as "rival out".
            for (const std::string& shown : {text, c.kind == RunEndCause::Kind::Finish ? text : rival})
                EXPECT_LE(gfx::Canvas::MeasureText(shown, line.fontSize, line.bold), line.size.x)
                    << lang << ": " << shown;
        }
        for (const char* key : {"LABEL_Run_Battle_Win", "LABEL_Run_Battle_Lose"})
            EXPECT_LE(gfx::Canvas::MeasureText(loc.Get(key), end.Shown().battleResultLabel.fontSize,
                                               end.Shown().battleResultLabel.bold),
                      end.Shown().battleResultLabel.size.x)
                << lang << ": " << key;
        for (const char* key : {"LABEL_Run_Star_Up", "LABEL_Run_Star_Down", "LABEL_Run_Star_Kept"})
            EXPECT_LE(gfx::Canvas::MeasureText(loc.Get(key), end.Shown().starChangeLabel.fontSize,
                                               end.Shown().starChangeLabel.bold),
                      end.Shown().starChangeLabel.size.x)
                << lang << ": " << key;
    }
    g.Ctx().loc.SetLanguage("en");
}

// ---------------------------------------------------------------- Battle

PrefMap BattleRank(int stars) {
    return {{LevelDataManager::KEY_GAME_LEVEL, "3"},
            {LevelDataManager::KEY_BATTLE_PLAY_LEVEL, "1"},
            {LevelDataManager::KEY_BATTLE_STAR_NUM, std::to_string(stars)},
            {LevelDataManager::KEY_BATTLE_PLAY_LEVEL_STAR, std::to_string(stars)}};
}

TEST(RunResultScenarioTest, ABattleSaysWhoWonWithBothScoresAndTheStarChange) {
    struct Case {
        bool win;
        const char* result;
        const char* star;
        int starDelta;
        const char* side;
        const char* causeKey;
    } cases[] = {
        {true, "LABEL_Run_Battle_Win", "LABEL_Run_Star_Up", 1, "rival", "LABEL_End_RivalOut"},
        {false, "LABEL_Run_Battle_Lose", "LABEL_Run_Star_Down", -1, "player", "LABEL_End_Hole"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.win ? "won" : "lost");
        // A seed whose winner does not run off the field before the loser reaches the hole.
        ResultGame g(BattleRank(2), 2);
        ASSERT_TRUE(g.StartBattle());
        // Both sides make a step, then a hole opens in front of the loser.
        ASSERT_TRUE(g.WaitFor(
            [&] { return g.Ctx().scoreManager->Score() >= 1 && g.Ctx().scoreManager->AIScore() >= 1; }, 2));
        PlayerController& loser = c.win ? *g.Rival() : g.Player();
        ASSERT_FALSE(loser.isDie);
        ASSERT_TRUE(g.HoleAhead(loser));
        ASSERT_TRUE(g.UntilCard(3));
        const int mine = g.Ctx().scoreManager->Score(), theirs = g.Ctx().scoreManager->AIScore();
        EXPECT_GT(mine, 0);
        EXPECT_GT(theirs, 0);
        EndPanel& end = g.End();
        EXPECT_EQ(end.Success(), c.win);
        EXPECT_TRUE(end.Shown().battleResultLabel.visible);
        EXPECT_EQ(end.Shown().battleResultLabel.key, c.result);
        EXPECT_TRUE(end.Shown().battleScoresObj.visible);
        EXPECT_EQ(end.Shown().playerScoreLabel.text, std::to_string(mine));
        EXPECT_EQ(end.Shown().rivalScoreLabel.text, std::to_string(theirs));
        EXPECT_EQ(end.Shown().playerScoreIcon.spriteName, "char_" + g.Gm().CurrentCharacterIndex());
        EXPECT_EQ(end.Shown().rivalScoreIcon.spriteName, "char_" + g.Gm().Run().CurrentAICharacterIndex);
        EXPECT_FALSE(end.Shown().scoreLabel.visible) << "the two scores stand in for the one";
        EXPECT_EQ(end.StarChange(), c.starDelta);
        EXPECT_EQ(end.Shown().starChangeLabel.key, c.star);
        EXPECT_EQ(g.Get(LevelDataManager::KEY_BATTLE_STAR_NUM), std::to_string(2 + c.starDelta));
        const nlohmann::json cause = g.Dump()["endCause"];
        EXPECT_EQ(cause["side"], c.side);
        EXPECT_EQ(cause["cause"], "hole");
        EXPECT_EQ(end.Shown().causeLabel.key, c.causeKey);
        if (c.win) {
            EXPECT_NE(end.Shown().causeLabel.text.find(g.Ctx().loc.Get("LABEL_End_Hole")), std::string::npos)
                << "the rival's fall, named";
        }
    }
}

TEST(RunResultScenarioTest, ALostBattleThatTakesNoStarSaysSo) {
    // Rank 1 without a star to lose.
    ResultGame g(BattleRank(0));
    ASSERT_TRUE(g.StartBattle());
    g.Do(FRAME);
    ASSERT_TRUE(g.HoleAhead(g.Player()));
    ASSERT_TRUE(g.UntilCard(3));
    EXPECT_FALSE(g.End().Success());
    EXPECT_EQ(g.End().StarChange(), 0);
    EXPECT_EQ(g.End().Shown().starChangeLabel.key, "LABEL_Run_Star_Kept");
}

TEST(RunResultScenarioTest, ARivalOfThePlayersOwnCharacterIsTintedInTheHudOnTheFieldAndOnTheCard) {
    // With only the first unit made, the rival is one of the first three characters: these seeds
    // give the player's own and another one.
    struct Case {
        uint64_t seed;
        bool twin;
    } cases[] = {{TWIN_SEED, true}, {OTHER_SEED, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        ResultGame g(BattleRank(2), c.seed);
        ASSERT_TRUE(g.StartBattle());
        ASSERT_EQ(g.Gm().Run().CurrentAICharacterIndex == g.Gm().CurrentCharacterIndex(), c.twin)
            << "the seed no longer draws that rival: pick another";
        const gfx::Color white{255, 255, 255, 255};
        const gfx::Color twin = gfx::Color::Hex(RIVAL_TWIN_TINT);
        GamePanel& hud = g.Hud();
        EXPECT_EQ(Same(hud.Shown().otherPlayerScoreIcon.tint, twin), c.twin);
        EXPECT_EQ(Same(hud.Shown().otherPlayerIcon.tint, twin), c.twin);
        EXPECT_TRUE(Same(hud.Shown().playerScoreIcon.tint, white)) << "the player's own row stays as it is";
        EXPECT_EQ(g.Rival()->theChild.tint == RIVAL_TWIN_TINT, c.twin);
        EXPECT_EQ(g.Player().theChild.tint, 0u);
        const nlohmann::json runners = g.Dump()["runners"];
        ASSERT_EQ(runners.size(), 2u);
        EXPECT_EQ(runners[1].contains("rivalTint"), c.twin);
        EXPECT_FALSE(runners[0].contains("rivalTint"));
        g.Do("wait 0.5");
        ASSERT_TRUE(g.HoleAhead(g.Player()));
        ASSERT_TRUE(g.UntilCard(3));
        EXPECT_EQ(Same(g.End().Shown().rivalScoreIcon.tint, twin), c.twin);
        EXPECT_TRUE(Same(g.End().Shown().playerScoreIcon.tint, white));
    }
}

}  // namespace
}  // namespace mr

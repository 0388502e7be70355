// Runs sent to the service: replayed with the game's run code, ranked by the score the replay
// computes, and each kind of forged run refused with its reason and without a trace, on SQLite and
// on PostgreSQL.
#include <gtest/gtest.h>

#include <future>

#include "app/RunnerSeason.h"
#include "runner/RunRecord.h"
#include "server/ServerFixture.h"

namespace mr::testing {
namespace {

using nlohmann::json;

// A run as the game records it: played by the bot through the driver on a fresh install.
RunRecord Played(GameMode mode, uint64_t seed) {
    SeasonPlan plan;
    plan.mode = mode;
    plan.level = mode == GameMode::Level ? 3 : 6;
    plan.character = "007";
    plan.seed = seed;
    const SeasonRun run = PlaySeasonRun(plan, {0.05, 2, seed, 0.25f}, 600);
    EXPECT_TRUE(run.record.has_value()) << "the run is recorded";
    return run.record.value_or(RunRecord{});
}

class RunSubmitTest : public ServerTest {
  protected:
    int64_t Runs() { return std::stoll(Sql("SELECT COUNT(*) FROM runs")[0][0]); }
    Reply Submit(const RunRecord& r, const std::string& token) {
        return Send("POST", "/v1/runs", RunRecordToJson(r), token);
    }
};

TEST_P(RunSubmitTest, AForgedRunIsRefusedWithItsReasonAndAPlayedOneRanked) {
    const RunRecord played = Played(GameMode::Endless, 41);
    ASSERT_GT(played.Frames(), 0);
    ASSERT_FALSE(played.taps.empty());
    const NewPlayerReply ann = NewPlayer("Ann");
    const NewPlayerReply bob = NewPlayer("Bob");

    RunRecord tapMoved = played;
    // The first tap half a second later: the runner turns tiles further on.
    tapMoved.taps.front() += 30;
    if (tapMoved.taps.size() > 1 && tapMoved.taps[0] > tapMoved.taps[1]) tapMoved.taps[0] = tapMoved.taps[1];
    // A tap a frame later, which the runner's step does not notice: the same run.
    RunRecord tapNudged = played;
    tapNudged.taps.back() += 1;
    RunRecord tapDropped = played;
    tapDropped.taps.erase(tapDropped.taps.begin());
    const struct {
        const char* what;
        RunRecord record;
        const char* reason;
    } forged[] = {
        {"a higher score",
         [&] {
             RunRecord r = played;
             r.score += 25;
             return r;
         }(),
         "score-mismatch"},
        {"a lower score",
         [&] {
             RunRecord r = played;
             r.score -= 1;
             return r;
         }(),
         "score-mismatch"},
        {"a tap moved", tapMoved, "score-mismatch"},
        {"a tap left out", tapDropped, "score-mismatch"},
        {"an unknown build",
         [&] {
             RunRecord r = played;
             r.build = "mr1-0123456789abcdef";
             return r;
         }(),
         "unknown-build"},
        {"longer than any run",
         [&] {
             RunRecord r = played;
             r.steps.push_back({1.0 / 60, RunLimits::MAX_FRAMES});
             return r;
         }(),
         "too-long"},
        {"a tap after its end",
         [&] {
             RunRecord r = played;
             r.taps.push_back(r.Frames() + 3);
             return r;
         }(),
         "bad-record"},
    };
    for (const auto& f : forged) {
        SCOPED_TRACE(f.what);
        const Reply r = Submit(f.record, ann.token);
        EXPECT_EQ(r.status, 422) << r.body.dump();
        EXPECT_EQ(r.body["error"], f.reason) << r.body.dump();
        EXPECT_TRUE(r.body["message"].is_string());
    }
    EXPECT_EQ(Runs(), 0);
    EXPECT_EQ(Send("GET", "/v1/leaderboards/endless").body["top"].size(), 0u);

    const Reply accepted = Submit(played, ann.token);
    ASSERT_EQ(accepted.status, 201) << accepted.body.dump();
    EXPECT_EQ(accepted.body["score"], played.score);
    EXPECT_EQ(accepted.body["board"], "endless");
    EXPECT_EQ(accepted.body["rank"], 1);

    // The same run again, by its player, by another, or with another claim: one run, stored once.
    const struct {
        const char* what;
        RunRecord record;
        const std::string& token;
    } again[] = {
        {"the same player", played, ann.token},
        {"another player", played, bob.token},
        {"another claimed score",
         [&] {
             RunRecord r = played;
             r.score += 5;
             return r;
         }(),
         bob.token},
        {"a tap nudged", tapNudged, bob.token},
    };
    for (const auto& a : again) {
        SCOPED_TRACE(a.what);
        const Reply r = Submit(a.record, a.token);
        EXPECT_EQ(r.status, 409) << r.body.dump();
        EXPECT_EQ(r.body["error"], "duplicate");
    }
    EXPECT_EQ(Runs(), 1);
    // A token not a player's submits nothing.
    EXPECT_EQ(Submit(played, std::string(43, 'A')).status, 401);

    const Reply board = Send("GET", "/v1/leaderboards/endless?around=" + bob.id);
    ASSERT_EQ(board.body["top"].size(), 1u);
    EXPECT_EQ(board.body["top"][0]["player"], ann.id);
    EXPECT_EQ(board.body["top"][0]["score"], played.score);
    EXPECT_EQ(board.body["player"], nullptr) << "Bob has no verified run";

    // The Endless achievements follow the verified score.
    const Reply achievements = Send("GET", "/v1/achievements", "", ann.token);
    for (const auto& a : achievements.body["achievements"]) {
        if (a["id"] != "endless_100") continue;
        EXPECT_DOUBLE_EQ(a["percent"].get<double>(), std::min(100.0, played.score * 1.0));
    }
}

TEST_P(RunSubmitTest, RunsOfEveryModeReplayOnTheirBoardWhileOthersReplayAtTheSameTime) {
    // Several replays at once in one process, as the server's threads play them.
    const RunRecord level = Played(GameMode::Level, 7);
    const RunRecord battle = Played(GameMode::Battle, 8);
    const RunRecord endless = Played(GameMode::Endless, 9);
    const NewPlayerReply ann = NewPlayer("Ann");
    const NewPlayerReply bob = NewPlayer("Bob");
    const NewPlayerReply cat = NewPlayer("Cat");
    std::vector<std::future<Reply>> replies;
    replies.push_back(std::async(std::launch::async, [&] { return Submit(level, ann.token); }));
    replies.push_back(std::async(std::launch::async, [&] { return Submit(battle, bob.token); }));
    replies.push_back(std::async(std::launch::async, [&] { return Submit(endless, cat.token); }));
    const char* boards[] = {"level", "battle", "endless"};
    const RunRecord* records[] = {&level, &battle, &endless};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(boards[i]);
        const Reply r = replies[i].get();
        EXPECT_EQ(r.status, 201) << r.body.dump();
        EXPECT_EQ(r.body["board"], boards[i]);
        EXPECT_EQ(r.body["score"], records[i]->score);
        const Reply board = Send("GET", std::string("/v1/leaderboards/") + boards[i]);
        ASSERT_EQ(board.body["top"].size(), 1u);
        EXPECT_EQ(board.body["top"][0]["score"], records[i]->score);
    }
    EXPECT_EQ(Runs(), 3);
}

INSTANTIATE_TEST_SUITE_P(Databases, RunSubmitTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

}  // namespace
}  // namespace mr::testing

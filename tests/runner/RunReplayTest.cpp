// A seeded run replays exactly: the same seed and the same taps give the same field, the same
// runner path and the same end, through the real driver binary.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/Cli.h"

namespace mr {
namespace {

// An Endless run with a finger on the field at fixed times (through the end of the run), dumped
// as it goes.
std::string Script() {
    std::string s = "set QIM_GAME_LEVEL 14\nset QIM_CURRENT_CHARACTER 027\ntap ButtonPlayEndless\n";
    // The runner stands until the loading picture has gone and the ready beat is over.
    s += "wait 1.1\n";
    for (int i = 0; i < 30; ++i)
        s += "wait " + std::string(i % 3 ? "0.45" : "0.7") + "\npress 360 1120\nrelease 360 1120\ndump\n";
    return s;
}

// The driver's arguments for a player past the tutorials, on a save of its own: a new player's
// first-run lessons would shape the field the scene starts with, and so every draw after it.
std::string PastTutorials(const std::string& tag) {
    const auto file = std::filesystem::temp_directory_path() / ("mr-replay-" + tag + ".json");
    std::ofstream(file)
        << R"({"TutorialMergeStep": "3", "TutorialGameStep": "4", )"
        << R"("TutorialEndless": "1", "TutorialBattle": "1", "TutorialSell": "1", "TutorialGiftBox": "1", )"
        << R"("TutorialBoost": "1", "TutorialSkill": "1", "TutorialTicket": "1"})";
    return "--prefs " + file.string();
}

std::vector<nlohmann::json> Dumps(const std::string& out) {
    std::vector<nlohmann::json> d;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) d.push_back(nlohmann::json::parse(line));
    return d;
}

TEST(RunReplayTest, ASeedAndItsTapsReplayTheSameRun) {
    const auto a = testing::RunCli(Script(), "--seed 4 " + PastTutorials("a"), "a"),
               b = testing::RunCli(Script(), "--seed 4 " + PastTutorials("b"), "b");
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_EQ(b.status, 0);
    EXPECT_EQ(a.out, b.out);
    const auto dumps = Dumps(a.out);
    ASSERT_EQ(dumps.size(), 30u);
    int turns = 0;
    for (const auto& d : dumps) {
        ASSERT_TRUE(d.contains("runners")) << d.dump();
        EXPECT_EQ(d["mode"], "Endless");
        const auto& me = d["runners"][0];
        EXPECT_EQ(me["side"], "player");
        EXPECT_EQ(me["kind"], "JUMP") << "character 027 hops";
        EXPECT_LE(d["rows"].get<int>(), 30);
        EXPECT_EQ(d["followers"]["player"], 0);
        turns = me["turns"];
    }
    EXPECT_GT(turns, 10) << "the presses turned the runner";
    // This seed's run ends before the script does: the runner's end shows in the dump.
    const auto& last = dumps.back();
    EXPECT_EQ(last["state"], "GameOver");
    EXPECT_FALSE(last["runners"][0]["alive"]);
    EXPECT_TRUE(last["runners"][0].contains("death"));
    // Another seed builds another field.
    const auto c = testing::RunCli(Script(), "--seed 7 " + PastTutorials("c"), "c");
    EXPECT_NE(a.out, c.out);
}

}  // namespace
}  // namespace mr

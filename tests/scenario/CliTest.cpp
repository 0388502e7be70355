/*
 * Drives the command-line program from outside: a script goes in, and the tests check the exit
 * status, the printed lines, the error text and the prefs file left behind. Dumps come out as one
 * JSON object per line and are parsed one line at a time. Tests that store something use a prefs
 * file of their own in a shared temporary folder and clear it first, so an earlier run cannot
 * decide the result. Running again on the same file stands for the next launch of the game.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/Cli.h"

namespace {

namespace fs = std::filesystem;

using mr::testing::CliRun;
using mr::testing::RunCli;

TEST(CliTest, ErrorsNameTheLineAndExitWithStatusTwo) {
    struct Case {
        const char* script;
        const char* expectedError;
    } cases[] = {
        {"wait 1\nfly away\n", "line 2: unknown command 'fly'"},
        {"# comment\n\nwait\n", "line 3: wait takes one number"},
        {"wait -1\n", "line 1: wait takes"},
        {"background soon\n", "line 1: background takes"},
        {"press 10\n", "line 1: pointer commands take X Y"},
        {"dump now\n", "line 1: dump takes no arguments"},
    };
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.script);
        EXPECT_EQ(r.status, 2) << c.script;
        EXPECT_NE(r.err.find(c.expectedError), std::string::npos) << c.script << " -> " << r.err;
    }
}

TEST(CliTest, SetAndGetPersistThroughThePrefsFileAndErrorsLoseNothing) {
    const fs::path prefs = fs::temp_directory_path() / "mr-cli-test" / "persist.json";
    fs::remove(prefs);
    const std::string args = "--prefs " + prefs.string();
    CliRun r = RunCli("set SomeKey hello world  \nget SomeKey\nget Absent\nbogus\n", args);
    EXPECT_EQ(r.status, 2);
    // The value keeps its two trailing spaces, and the absent key prints an empty line, hence the
    // two line ends. The unknown command ends the run with status 2, yet the value set before it
    // must reach the file for the next run to read.
    EXPECT_EQ(r.out, "hello world  \n\n");
    r = RunCli("get SomeKey\nquit\nget SomeKey\n", args);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "hello world  \n") << "nothing runs after quit";
}

TEST(CliTest, WaitBackgroundAndReloadShowInDump) {
    const CliRun r = RunCli("wait 1\ndump\nbackground 600\nreload\ndump\n");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const auto a = nlohmann::json::parse(first), b = nlohmann::json::parse(second);
    // The scene's first frame runs before the script's first line.
    EXPECT_EQ(a["frame"], 61);
    // At 60 frames a second, the first frame and the 60 waited for make 61, or 1 + 1/60 seconds.
    // The reload runs one more first frame, which gives the 1 + 2/60 of the second dump.
    EXPECT_NEAR(a["gameTime"].get<double>(), 1.0 + 1.0 / 60, 1e-6);
    EXPECT_EQ(b["sceneLoads"].get<int>(), a["sceneLoads"].get<int>() + 1);
    EXPECT_NEAR(b["gameTime"].get<double>(), 1.0 + 2.0 / 60, 1e-6) << "no game time passes in the background";
}

TEST(CliTest, TheFirstLineSeesTheStartedBoardWithItsSavedUnits) {
    const fs::path prefs = fs::temp_directory_path() / "mr-cli-test" / "first-frame.json";
    fs::remove(prefs);
    const std::string args = "--prefs " + prefs.string();
    // Written as a saved game, before the game starts.
    std::ofstream(prefs) << R"({"QIM_LIST_PLANES": "{\"listPlanes\":[{\"level\":1,\"parkingIndex\":0},)"
                            R"({\"level\":1,\"parkingIndex\":2}],\"listBoxes\":[]}"})";
    CliRun r;
    // The recycle has to find the unit on place 0 with no wait before it; a refusal would show in
    // the exit status.
    r = RunCli("dump\nrecycle 0\n", args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto d = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')));
    // The size is asserted first because d is const: indexing a const JSON array past its end is
    // undefined behaviour, not a null.
    ASSERT_GE(d["places"].size(), 3u);
    EXPECT_EQ(d["places"][0], (nlohmann::json{{"unit", 1}}));
    EXPECT_EQ(d["places"][2], (nlohmann::json{{"unit", 1}}));
}

// The prefs file as the game left it.
nlohmann::json ReadPrefs(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    // Parsing throws when the file is missing or cut short, which fails the calling test.
    return nlohmann::json::parse(ss.str());
}

TEST(CliTest, QuittingInAMergesWindowSavesTheMergedUnitOnly) {
    const fs::path prefs = fs::temp_directory_path() / "mr-cli-test" / "merge-window.json";
    fs::remove(prefs);
    const std::string args = "--prefs " + prefs.string();
    // No wait separates the drag from quit, so the program ends while the merge is still under
    // way. The save must then hold the level 2 unit on place 1 and neither of the two units it was
    // made from.
    const CliRun r = RunCli(
        "set QIM_LIST_PLANES "
        R"({"listPlanes":[{"level":1,"parkingIndex":0},{"level":1,"parkingIndex":1}],"listBoxes":[]})"
        "\nset QIM_UNLOCK_PLANE_LEVEL 3\nreload\ndrag 0 1\nquit\n",
        args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadPrefs(prefs)["QIM_LIST_PLANES"],
              R"({"listPlanes":[{"level":2,"parkingIndex":1}],"listBoxes":[]})");
}

TEST(CliTest, ABoardThatCannotBeRestoredIsSetAsideAndCoinsKeepSaving) {
    const fs::path prefs = fs::temp_directory_path() / "mr-cli-test" / "board-aside.json";
    fs::remove(prefs);
    const std::string args = "--prefs " + prefs.string();
    const std::string broken =
        R"({"listPlanes":[{"level":"2","parkingIndex":0},{"level":"","parkingIndex":1}]})";
    // Two purchases after the restore, then the app goes to the background and comes back.
    CliRun r = RunCli("set QIM_PLAYER_COIN 500\nset QIM_LIST_PLANES " + broken +
                          "\nreload\ntap BuyPlaneClick\ntap BuyPlaneClick\ndump\nbackground 5\ndump\n",
                      args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: board save not fully restored"), std::string::npos) << r.err;
    std::istringstream lines(r.out);
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    const auto bought = nlohmann::json::parse(first), back = nlohmann::json::parse(second);
    // 500 coins less the two purchases, which cost 210 together.
    EXPECT_EQ(bought["coins"], 290);
    EXPECT_EQ(back["coins"], 290) << "the purchases are not refunded by coming back";
    EXPECT_EQ(bought["places"][0], (nlohmann::json{{"unit", 2}})) << "the level written as text is restored";

    // The next start: the coins and the board as they were left, the old text kept aside.
    r = RunCli("dump\n", args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto next = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')));
    EXPECT_EQ(next["coins"], 290);
    EXPECT_EQ(next["places"][0], (nlohmann::json{{"unit", 2}}));
    const auto stored = ReadPrefs(prefs);
    // The exact old text must still be there after a second launch has run on the same file.
    EXPECT_EQ(stored["QIM_LIST_PLANES_UNREADABLE"], broken);
    EXPECT_NE(stored["QIM_LIST_PLANES"], broken);
}

TEST(CliTest, StartUpWarningsReachTheTerminal) {
    const fs::path dir = fs::temp_directory_path() / "mr-cli-test";
    const fs::path prefs = dir / "start-up-warnings.json";
    // Files whose names merely begin with the prefs file's name go too, which covers anything left
    // beside it under a longer name.
    for (const auto& e : fs::directory_iterator(dir))
        if (e.path().filename().string().rfind("start-up-warnings.json", 0) == 0) fs::remove(e.path());
    const std::string args = "--prefs " + prefs.string();
    // A value that does not read as a number.
    std::ofstream(prefs) << R"({"QIM_PLAYER_COIN": "lots"})";
    CliRun r = RunCli("quit\n", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: "), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("QIM_PLAYER_COIN"), std::string::npos) << r.err;
    // A file that is not a save at all: set aside before anything of the game exists.
    std::ofstream(prefs) << "{ not json";
    // Opening the file for output emptied it first, so this run finds nothing but the broken text.
    // The start must still succeed, with the file named in the warning.
    r = RunCli("quit\n", args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("warning: Preferences file " + prefs.string() + " is unreadable"), std::string::npos)
        << r.err;
}

TEST(CliTest, UnreadableArgumentsPrintUsage) {
    // The program is started directly because its arguments are what is tested. popen passes on
    // standard output alone, so 2>&1 adds the error output to what is searched for the usage text.
    const std::string cmd = std::string(MR_CLI_PATH) + " --seed x 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf{};
    std::string out;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    // The pipe is read to its end before this, so the program can finish writing. pclose returns a
    // wait status, from which WEXITSTATUS takes the exit code.
    const int raw = pclose(p);
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(out.find("usage: mergeroll-cli"), std::string::npos);
}

}  // namespace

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
    r = RunCli("dump\nrecycle 0\n", args);
    ASSERT_EQ(r.status, 0) << r.err;
    const auto d = nlohmann::json::parse(r.out.substr(0, r.out.find('\n')));
    ASSERT_GE(d["places"].size(), 3u);
    EXPECT_EQ(d["places"][0], (nlohmann::json{{"unit", 1}}));
    EXPECT_EQ(d["places"][2], (nlohmann::json{{"unit", 1}}));
}

TEST(CliTest, UnreadableArgumentsPrintUsage) {
    const std::string cmd = std::string(MR_CLI_PATH) + " --seed x 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::array<char, 512> buf{};
    std::string out;
    size_t n;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) out.append(buf.data(), n);
    const int raw = pclose(p);
    EXPECT_EQ(WEXITSTATUS(raw), 2);
    EXPECT_NE(out.find("usage: mergeroll-cli"), std::string::npos);
}

}  // namespace

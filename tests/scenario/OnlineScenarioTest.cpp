// The headless game against the game's own server, a real mergeroll-server process on loopback
// over a SQLite file: a played run is recorded, submitted, replayed by the server and ranked; while
// the server is down the game plays on and keeps the run, and delivers it once the server is back.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "app/OnlineClient.h"
#include "data/LevelDataManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "screens/TutorialManager.h"
#include "server/ServerProcess.h"

namespace mr {
namespace {

class Start : public PrefBackend {
  public:
    std::optional<PrefMap> Load(Logger&) override {
        return PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "5"},
                       {TutorialManager::KEY_TUTORIAL_MERGE_STEP, "3"},
                       {TutorialManager::KEY_TUTORIAL_GAME_STEP, "4"},
                       {TutorialManager::KEY_TUTORIAL_ENDLESS, "1"},
                       {TutorialManager::KEY_TUTORIAL_BATTLE, "1"}};
    }
    bool Save(const PrefMap&, Logger&) override { return true; }
};

// One headless game played through the driver with the online client, as mergeroll-cli --server.
struct OnlineGame {
    explicit OnlineGame(const std::string& server) : client(server) {
        GameApp::Options o;
        o.prefs = std::make_unique<Start>();
        o.platform = device.Services();
        o.seed = 3;
        o.draw = false;
        app = std::make_unique<GameApp>(std::move(o));
        driver = std::make_unique<Driver>(*app, device, out);
        driver->afterFrame = [this] { client.AfterFrame(*app); };
    }
    void Do(const std::string& line) {
        std::string error;
        ASSERT_EQ(driver->Execute(line, error), Driver::Result::Ok) << line << ": " << error;
    }
    // A Level run left to run straight on to its end.
    void PlayARun() {
        Do("wait 1");
        Do("tap ButtonPlayGameLevel");
        Do("wait 20");
    }
    HeadlessPlatform device;
    std::ostringstream out;
    OnlineClient client;
    std::unique_ptr<GameApp> app;
    std::unique_ptr<Driver> driver;
};

std::string TempDb(const std::string& tag) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("mr-online-" + tag + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return "sqlite:" + (dir / "service.sqlite").string();
}

nlohmann::json Board(int port) {
    httplib::Client c("127.0.0.1", port);
    auto res = c.Get("/v1/leaderboards/level?top=10");
    if (!res) return nullptr;
    return nlohmann::json::parse(res->body, nullptr, false);
}

TEST(OnlineScenarioTest, APlayedRunIsSubmittedVerifiedAndOnTheBoard) {
    testing::ServerProcess server({"--database", TempDb("played")});
    ASSERT_GT(server.port(), 0) << server.Output();
    OnlineGame g("http://127.0.0.1:" + std::to_string(server.port()));
    g.PlayARun();
    const nlohmann::json online = g.client.Dump();
    EXPECT_EQ(online["submitted"], 1) << online.dump();
    EXPECT_EQ(online["accepted"], 1);
    EXPECT_EQ(online["refused"], 0);
    EXPECT_EQ(online["pending"], 0);
    const nlohmann::json board = Board(server.port());
    ASSERT_TRUE(board.is_object()) << board.dump();
    ASSERT_EQ(board["top"].size(), 1u) << board.dump();
    EXPECT_EQ(board["top"][0]["player"], online["player"]);
    EXPECT_EQ(board["top"][0]["score"], g.app->Dump()["score"])
        << "the score the server computed is the game's";
}

TEST(OnlineScenarioTest, WhileTheServerIsDownTheRunWaitsAndIsDeliveredOnceItIsBack) {
    const std::string db = TempDb("down");
    int port = 0;
    {
        // A port the server can have again: its own, from a first start.
        testing::ServerProcess first({"--database", db});
        ASSERT_GT(first.port(), 0) << first.Output();
        port = first.port();
        first.Stop();
    }
    OnlineGame g("http://127.0.0.1:" + std::to_string(port));
    g.PlayARun();
    EXPECT_EQ(g.app->Dump()["state"], "GameOver") << "the run played to its end with no server";
    EXPECT_EQ(g.client.Dump()["pending"], 1);
    EXPECT_EQ(g.client.Dump()["submitted"], 0);
    g.Do("wait 5");
    EXPECT_EQ(g.client.Dump()["pending"], 1) << "kept while the server stays away";

    testing::ServerProcess again({"--database", db, "--port", std::to_string(port)});
    ASSERT_EQ(again.port(), port) << again.Output();
    // The client's back-off is at most a minute: it tries again within that.
    for (int i = 0; i < 70 && g.client.Dump()["pending"] != 0; ++i) g.Do("wait 1");
    EXPECT_EQ(g.client.Dump()["pending"], 0);
    EXPECT_EQ(g.client.Dump()["accepted"], 1);
    const nlohmann::json board = Board(port);
    ASSERT_TRUE(board.is_object());
    EXPECT_EQ(board["top"].size(), 1u) << board.dump();
}

}  // namespace
}  // namespace mr

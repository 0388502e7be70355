// mergeroll-server as a process: one port for the page and its service, and every write it
// acknowledged still there after a kill -9, on SQLite and on PostgreSQL.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "data/SaveTransfer.h"
#include "server/PgCluster.h"
#include "server/ServerProcess.h"

namespace mr::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct TempDir {
    TempDir() {
        // mkdtemp writes the folder's final name over the X's, so it needs a string it may change.
        std::string pattern = (fs::temp_directory_path() / "mr-server-proc-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempDir() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
    fs::path path;
};

TEST(ServerProcessTest, OnePortServesThePageAndItsService) {
    // Declared before the server, so it is destroyed after it: the process is gone before its
    // database file is removed.
    TempDir dir;
    fs::create_directories(dir.path / "site");
    std::ofstream(dir.path / "site" / "index.html") << "<!doctype html><title>Merge Roll</title>";
    std::ofstream(dir.path / "site" / "game.wasm") << "\0asm";
    ServerProcess server(
        {"--database", "sqlite:" + (dir.path / "data.db").string(), "--site", (dir.path / "site").string()});
    ASSERT_GT(server.port(), 0) << server.Output();
    httplib::Client client("127.0.0.1", server.port());
    const auto page = client.Get("/");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_NE(page->body.find("Merge Roll"), std::string::npos);
    EXPECT_EQ(page->get_header_value("Cache-Control"), "no-cache");
    const auto wasm = client.Get("/game.wasm");
    ASSERT_TRUE(wasm);
    EXPECT_EQ(wasm->get_header_value("Content-Type"), "application/wasm");
    const auto health = client.Get("/healthz");
    ASSERT_TRUE(health);
    EXPECT_EQ(json::parse(health->body)["ok"], true);
    // data.db really exists one level above the site folder, so a server that followed the dots
    // would find a file to send.
    EXPECT_EQ(client.Get("/../data.db")->status, 404) << "nothing outside the site's folder";
    // Stop gives -1 for a process the signal itself killed, so 0 shows that the server caught
    // SIGTERM and exited on its own.
    EXPECT_EQ(server.Stop(), 0) << "SIGTERM ends it cleanly";

    // A database address it does not know makes the server exit before it listens; the constructor
    // then reaches the end of the pipe with the port still 0.
    ServerProcess wrong({"--database", "mysql://nowhere"});
    EXPECT_EQ(wrong.port(), 0);
    EXPECT_NE(wrong.Output().find("sqlite:PATH or postgresql://"), std::string::npos) << wrong.Output();
}

// Players write their saves as fast as the server takes them; the server is killed with SIGKILL
// in the middle; started again, it has every save it acknowledged.
void KillUnderWrites(const std::string& database) {
    // The rates are raised far out of reach because a writer takes any answer but 200 for the end
    // of the server, and a 429 would fail the test.
    std::vector<std::string> args = {"--database", database,         "--player-rate",
                                     "1000000",    "--address-rate", "1000000"};
    auto server = std::make_unique<ServerProcess>(args);
    ASSERT_GT(server->port(), 0) << server->Output();
    const int port = server->port();
    constexpr int PLAYERS = 4;
    std::vector<std::string> tokens;
    for (int i = 0; i < PLAYERS; ++i) {
        httplib::Client c("127.0.0.1", port);
        const auto r = c.Post("/v1/players", "", "application/json");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 201);
        tokens.push_back(json::parse(r->body)["token"]);
    }
    // The counters are shared by all writers and so atomic. Each writer touches only its own
    // element of lastAcked, which the test reads after the joins, so that needs no lock.
    std::atomic<int> acknowledged{0}, stopped{0};
    std::vector<int> lastAcked(PLAYERS, 0);
    std::vector<std::thread> writers;
    for (int p = 0; p < PLAYERS; ++p)
        writers.emplace_back([&, p] {
            httplib::Client c("127.0.0.1", port);
            c.set_bearer_token_auth(tokens[p].c_str());
            for (int n = 1;; ++n) {
                // The coin count is the number of the write, so the save found after the restart
                // tells which write it came from.
                const std::string save = SaveTransfer::Export({{"QIM_PLAYER_COIN", std::to_string(n)}});
                const auto r = c.Put("/v1/saves", json{{"save", save}}.dump(), "application/json");
                if (!r || r->status != 200) {  // the server is gone
                    ++stopped;
                    return;
                }
                // Noted only after the 200 has arrived, so this never runs ahead of what the
                // server acknowledged.
                lastAcked[p] = n;
                ++acknowledged;
            }
        });
    // Killed once it is well into its work: the writes of the last moment are in flight.
    while (acknowledged < 40 && stopped == 0) std::this_thread::yield();
    // Taken before the kill, since after it every writer fails and counts itself as stopped.
    const bool allWent = stopped == 0;
    server->Kill();
    // The kill breaks the connections, so each writer's next request fails and its loop ends. The
    // assertion waits until after the joins, because returning with joinable threads would end the
    // test process.
    for (auto& w : writers) w.join();
    ASSERT_TRUE(allWent) << "every write went through until the kill";

    // Same arguments, so the same database, but port 0 may give another port: the client below
    // asks for it anew.
    server = std::make_unique<ServerProcess>(args);
    ASSERT_GT(server->port(), 0) << server->Output();
    httplib::Client c("127.0.0.1", server->port());
    for (int p = 0; p < PLAYERS; ++p) {
        SCOPED_TRACE("player " + std::to_string(p));
        c.set_bearer_token_auth(tokens[p].c_str());
        const auto r = c.Get("/v1/saves");
        ASSERT_TRUE(r);
        ASSERT_EQ(r->status, 200) << "the player and their save survived: " << r->body;
        const SaveTransfer::Checked save = SaveTransfer::Check(json::parse(r->body)["save"]);
        ASSERT_TRUE(save.Ok());
        const int stored = std::stoi(save.values.at("QIM_PLAYER_COIN"));
        // The last acknowledged save, or the one after it that was written but not yet answered.
        EXPECT_GE(stored, lastAcked[p]);
        // A writer has one request open at a time. If its last acknowledged save was 12, then 13
        // may have been stored without an answer, 11 would be a lost write, and 14 was never sent.
        EXPECT_LE(stored, lastAcked[p] + 1);
    }
}

TEST(ServerProcessTest, KilledMidWriteOnSqliteItKeepsEveryAcknowledgedWrite) {
    TempDir dir;
    KillUnderWrites("sqlite:" + (dir.path / "data.db").string());
}

TEST(ServerProcessTest, KilledMidWriteOnPostgresItKeepsEveryAcknowledgedWrite) {
    if (PgCluster::BinDir().empty())
        GTEST_SKIP() << "PostgreSQL 15 is not installed: the PostgreSQL case is left out";
    // The cluster outlives both server processes, which are gone when KillUnderWrites returns.
    auto cluster = PgCluster::Start();
    KillUnderWrites(cluster->NewDatabase());
}

}  // namespace
}  // namespace mr::testing
